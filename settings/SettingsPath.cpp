#include "settings/SettingsPath.h"

#include <string_view>

namespace
{

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// Measured at compile time: the file name is the end of glideSettingsPath,
// the one place it is written.
constexpr std::string_view fallbackPath = glideSettingsPath;
constexpr std::string_view settingsFileName = fallbackPath.substr(fallbackPath.rfind('/') + 1);
static_assert(!settingsFileName.empty() && settingsFileName.size() < fallbackPath.size());

// The folder part of path: up to and including its last separator; 0 when it
// has none.
std::size_t FolderLength(const wchar_t* path, std::size_t length)
{
    while (length > 0 && !IsSeparator(path[length - 1]))
    {
        --length;
    }
    return length;
}

// folder (folderLength wide characters) followed by name (ASCII, widened) and
// a NUL, or null when they do not fit in capacity.
const wchar_t* Join(const wchar_t* folder, std::size_t folderLength, std::string_view name,
                    wchar_t* into, std::size_t capacity)
{
    if (capacity <= folderLength || capacity - folderLength <= name.size())
    {
        return nullptr;
    }
    // The folder may already be in place: into may be the module's path.
    if (into != folder)
    {
        for (std::size_t i = 0; i < folderLength; ++i)
        {
            into[i] = folder[i];
        }
    }
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        into[folderLength + i] = static_cast<wchar_t>(static_cast<unsigned char>(name[i]));
    }
    into[folderLength + name.size()] = L'\0';
    return into;
}

} // namespace

const wchar_t* GlideSettingsPathBeside(const wchar_t* modulePath, std::size_t length, wchar_t* into,
                                       std::size_t capacity) noexcept
{
    const std::size_t folderLength = modulePath == nullptr ? 0 : FolderLength(modulePath, length);
    if (folderLength > 0)
    {
        if (const wchar_t* beside =
                Join(modulePath, folderLength, settingsFileName, into, capacity))
        {
            return beside;
        }
    }
    return Join(nullptr, 0, fallbackPath, into, capacity);
}
