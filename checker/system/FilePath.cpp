/*
 * Converts paths to and from UTF-8 and puts questions to the file system through its error-code
 * overloads, so that a missing path gives an answer rather than an exception.
 */
#include "checker/system/FilePath.h"

#include <algorithm>
#include <system_error>

std::filesystem::path PathFromUtf8(std::string_view text)
{
    // The char8_t string marks the text as UTF-8; from plain char, Windows would read it in the
    // ANSI code page.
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
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool IsFolder(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool IsSameFile(const std::filesystem::path& first, const std::filesystem::path& second)
{
    std::error_code ec;
    // This fails when a file does not exist, so the spellings are compared next: "a/../b.ini" and
    // "b.ini" then match.
    if (std::filesystem::equivalent(first, second, ec))
    {
        return true;
    }
    const std::filesystem::path firstAbsolute = std::filesystem::absolute(first, ec);
    const std::filesystem::path secondAbsolute = std::filesystem::absolute(second, ec);
    return !ec && firstAbsolute.lexically_normal() == secondAbsolute.lexically_normal();
}

std::vector<std::filesystem::path> EntriesOf(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> entries;
    std::error_code ec;
    for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end;
         entry.increment(ec))
    {
        entries.push_back(entry->path());
    }
    // The directory iterator promises no order.
    std::sort(entries.begin(), entries.end());
    return entries;
}
