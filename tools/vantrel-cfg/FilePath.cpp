/*
 * Converts between UTF-8 text and paths, and lists the files in a folder whose names resemble one
 * that was asked for. NearMisses uses both conversions, so its comparisons and results are UTF-8.
 */
#include "tools/vantrel-cfg/FilePath.h"

#include <algorithm>
#include <system_error>

namespace
{

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
    return text;
}

} // namespace

std::filesystem::path PathFromUtf8(std::string_view text)
{
    // A char8_t string makes path read the bytes as UTF-8 instead of the system's narrow encoding.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::vector<std::string> NearMisses(std::string_view path)
{
    const std::filesystem::path wanted = PathFromUtf8(path);
    std::filesystem::path folder = wanted.parent_path();
    if (folder.empty())
    {
        folder = ".";
    }
    const std::string name = Utf8Of(wanted.filename());
    const std::string lowerName = Lower(name);
    // The dot keeps the match to whole stems: "vantrel." finds Vantrel.ini and Vantrel.cfg.txt but
    // not Vantrel2.cfg.
    const std::string lowerStem = Lower(Utf8Of(wanted.stem())) + ".";

    std::vector<std::string> misses;
    std::error_code ec;
    // An error ends the loop, so a folder that cannot be opened gives an empty list.
    for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end;
         entry.increment(ec))
    {
        const std::string candidate = Utf8Of(entry->path().filename());
        const std::string lower = Lower(candidate);
        if (candidate != name && (lower == lowerName || lower.starts_with(lowerStem)))
        {
            misses.push_back(candidate);
        }
    }
    std::sort(misses.begin(), misses.end());
    return misses;
}
