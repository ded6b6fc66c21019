#include "SettingsReader.h"

#include <fstream>
#include <string>

bool ForEachSettingsLine(std::istream& in, const SettingsLineVisitor& visit) noexcept
{
    try
    {
        std::string line;
        for (std::size_t lineNumber = 1; std::getline(in, line); ++lineNumber)
        {
            // getline stops at the end of the stream without a line feed, and
            // then the carriage return is the line's own byte.
            if (!in.eof() && !line.empty() && line.back() == '\r')
            {
                line.pop_back();
            }
            visit(lineNumber, line, ScanSettingsLine(line));
        }
        return !in.bad();
    }
    catch (...)
    {
        // A line too long to hold, a stream that reports errors by throwing,
        // or a visitor that throws: what was read so far stays read.
        return false;
    }
}

float& SettingOf(GlideSettings& settings, SettingKey key) noexcept
{
    switch (key)
    {
    case SettingKey::Falling_Speed:
        return settings.Falling_Speed;
    case SettingKey::LiftUp_Speed:
        return settings.LiftUp_Speed;
    case SettingKey::LiftDown_Speed:
        return settings.LiftDown_Speed;
    case SettingKey::Forward_Speed:
        break;
    }
    return settings.Forward_Speed;
}

void ApplySettingsLine(const ScannedLine& scanned, GlideSettings& settings) noexcept
{
    if (scanned.verdict == LineVerdict::Applied)
    {
        SettingOf(settings, scanned.key) = scanned.value;
    }
}

bool ReadGlideSettingsFile(const char* path, GlideSettings& settings) noexcept
{
    if (path == nullptr)
    {
        return false;
    }
    try
    {
        // Binary mode, with the carriage returns folded by the line splitter:
        // the same bytes read the same on every system, and a 0x1A byte does
        // not end the file as it would in msvcrt's text mode. The stream is
        // opened for reading only and shares the file with everyone.
        std::ifstream in(path, std::ios::in | std::ios::binary);
        if (!in.is_open())
        {
            return false;
        }
        ForEachSettingsLine(in,
                            [&settings](std::size_t, std::string_view, const ScannedLine& scanned)
                            { ApplySettingsLine(scanned, settings); });
        return true;
    }
    catch (...)
    {
        // Only opening can throw here (out of memory for the stream's
        // buffer); nothing has been applied yet.
        return false;
    }
}
