/*
 * Converts between UTF-8 text and paths, and asks the disk what a path names.
 */
#include "checker/FilePath.h"

#include <system_error>

std::filesystem::path PathFromUtf8(std::string_view text)
{
    // Through char8_t the bytes are taken as UTF-8; Windows would read plain char in its own code
    // page.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8Of(const std::filesystem::path& path)
{
    // A Windows player reads and types paths with backslashes.
    std::filesystem::path shown = path;
    const std::u8string text = shown.make_preferred().u8string();
    return std::string(text.begin(), text.end());
}

bool IsFile(const std::filesystem::path& path)
{
    // With ec, a failed query answers false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool IsFolder(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}
