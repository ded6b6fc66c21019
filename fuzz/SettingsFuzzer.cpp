#include "fuzz/SettingsReference.h"
#include "settings/DecimalNumber.h"
#include "settings/LineScanner.h"
#include "settings/SettingsReader.h"
#include "testing/SettingsFileByPath.h"

#include <fast_float/fast_float.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

// Feeds each input to the plug-in's scanner as one line and to its reader as
// a whole file, and aborts on the first disagreement with the reference
// reading of the rules. The input may hold any bytes, NULs and line ends
// included.

namespace
{

[[noreturn]] void Disagree(const char* what, std::string_view input)
{
    std::fprintf(stderr, "settings disagreement: %s\ninput bytes:", what);
    for (unsigned char c : input)
    {
        std::fprintf(stderr, " %02x", c);
    }
    std::fprintf(stderr, "\n");
    std::abort();
}

// fast_float as a second reference for the conversion, beside the
// reference's strtof: every number the grammar scan accepts, used or not,
// must convert to the same bits. fast_float reads signs and words of its own,
// so it is given only accepted numbers, without a leading plus.
void CheckNumberAgainstFastFloat(std::string_view number, std::string_view input)
{
    const char* first = number.data();
    const char* last = first + number.size();
    if (*first == '+')
    {
        ++first;
    }
    float expected = 0.0f;
    const fast_float::from_chars_result result = fast_float::from_chars(first, last, expected);
    if (result.ec != std::errc() || result.ptr != last)
    {
        Disagree("fast_float does not read a number the scanner accepted", input);
    }
    if (std::bit_cast<std::uint32_t>(DecimalToFloat(number)) !=
        std::bit_cast<std::uint32_t>(expected))
    {
        Disagree("fast_float gives different value bits", input);
    }
}

void CheckLine(std::string_view line, std::string_view input)
{
    const ScannedLine scanned = ScanSettingsLine(line);
    if (!scanned.number.empty())
    {
        CheckNumberAgainstFastFloat(scanned.number, input);
    }
    const ReferenceLine expected = ReferenceScanLine(line);
    const bool used = scanned.verdict == LineVerdict::Applied;
    if (used != expected.used)
    {
        Disagree(expected.used ? "reference uses the line, scanner does not"
                               : "scanner uses the line, reference does not",
                 input);
    }
    if (!used)
    {
        return;
    }
    if (scanned.key != expected.key)
    {
        Disagree("different key", input);
    }
    if (std::bit_cast<std::uint32_t>(scanned.value) != std::bit_cast<std::uint32_t>(expected.value))
    {
        Disagree("different value bits", input);
    }
}

bool SameBits(const GlideSettings& a, const GlideSettings& b)
{
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return bits(a.Forward_Speed) == bits(b.Forward_Speed) &&
           bits(a.Falling_Speed) == bits(b.Falling_Speed) &&
           bits(a.LiftUp_Speed) == bits(b.LiftUp_Speed) &&
           bits(a.LiftDown_Speed) == bits(b.LiftDown_Speed);
}

// The real reader opens a file by path, so the input is written to one.
// A plain array keeps the name valid for the removal at exit.
char settingsPath[64];

void RemoveSettingsFile()
{
    std::remove(settingsPath);
}

GlideSettings ReadThroughFile(std::string_view input)
{
    if (settingsPath[0] == '\0')
    {
        std::snprintf(settingsPath, sizeof settingsPath, "/tmp/vantrel-settings-fuzz-%ld.cfg",
                      static_cast<long>(getpid()));
        std::atexit(RemoveSettingsFile);
    }
    std::FILE* file = std::fopen(settingsPath, "wb");
    if (file == nullptr || std::fwrite(input.data(), 1, input.size(), file) != input.size() ||
        std::fclose(file) != 0)
    {
        std::fprintf(stderr, "settings fuzzer: cannot write %s\n", settingsPath);
        std::abort();
    }
    GlideSettings settings;
    if (!ReadGlideSettingsFile(settingsPath, settings))
    {
        Disagree("the reader could not open a file that exists", input);
    }
    return settings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    CheckLine(input, input);

    const std::vector<std::string_view> expectedLines = ReferenceSplitLines(input);
    std::vector<std::string> seenLines;
    std::istringstream stream{std::string(input)};
    GlideSettings fromStream;
    ForEachSettingsLine(stream,
                        [&](std::size_t, std::string_view line, const ScannedLine& scanned)
                        {
                            seenLines.emplace_back(line);
                            CheckLine(line, input);
                            ApplySettingsLine(scanned, fromStream);
                        });

    // A final empty line after the last line feed changes nothing either way.
    if (!seenLines.empty() && seenLines.back().empty() &&
        seenLines.size() == expectedLines.size() + 1)
    {
        seenLines.pop_back();
    }
    if (seenLines.size() != expectedLines.size())
    {
        Disagree("different number of lines", input);
    }
    for (std::size_t i = 0; i < seenLines.size(); ++i)
    {
        if (seenLines[i] != expectedLines[i])
        {
            Disagree("a line split differently", input);
        }
    }

    const GlideSettings expected = ReferenceReadSettings(input);
    if (!SameBits(fromStream, expected))
    {
        Disagree("settings read from a stream differ", input);
    }
    if (!SameBits(ReadThroughFile(input), expected))
    {
        Disagree("settings read from a file differ", input);
    }
    return 0;
}
