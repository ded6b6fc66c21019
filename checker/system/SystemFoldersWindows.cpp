/*
 * Asks the shell for the user's folders and the file system for file times, which it converts to
 * seconds since 1970. A call that fails gives an empty optional.
 */
#include "checker/system/SystemFolders.h"

#include <algorithm>

#include <windows.h>

#include <shlobj.h>

namespace
{

std::int64_t SecondsOf(const FILETIME& time)
{
    // FILETIME counts 100 ns from 1601.
    constexpr std::int64_t from1601To1970 = 11644473600;
    // The two halves are joined unsigned, so the shift cannot run into a sign bit.
    const std::int64_t ticks = static_cast<std::int64_t>(
        static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime);
    // 116444736000000000 ticks make 11644473600 seconds, which gives 0, the start of 1970.
    return ticks / 10000000 - from1601To1970;
}

std::optional<WIN32_FILE_ATTRIBUTE_DATA> AttributesOf(const std::filesystem::path& file)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data))
    {
        return std::nullopt;
    }
    return data;
}

// A folder of the user's as the shell reports it, wherever it was moved.
std::optional<std::filesystem::path> ShellFolder(int folder)
{
    wchar_t path[MAX_PATH] = {};
    // Only S_OK will do: S_FALSE, which is also a success code, means that the folder does not
    // exist.
    if (SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
    {
        return std::nullopt;
    }
    return std::filesystem::path(path);
}

} // namespace

std::optional<std::filesystem::path> DocumentsFolder()
{
    return ShellFolder(CSIDL_PERSONAL);
}

std::optional<std::filesystem::path> LocalAppDataFolder()
{
    return ShellFolder(CSIDL_LOCAL_APPDATA);
}

std::optional<std::int64_t> LastChangeOf(const std::filesystem::path& file)
{
    const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = AttributesOf(file);
    if (!data)
    {
        return std::nullopt;
    }
    // Created at 5000 from a source written at 1000, a copy gives 5000; edited at 6000, it gives
    // 6000.
    return std::max(SecondsOf(data->ftCreationTime), SecondsOf(data->ftLastWriteTime));
}

std::optional<std::int64_t> LastWriteOf(const std::filesystem::path& file)
{
    const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = AttributesOf(file);
    if (!data)
    {
        return std::nullopt;
    }
    return SecondsOf(data->ftLastWriteTime);
}
