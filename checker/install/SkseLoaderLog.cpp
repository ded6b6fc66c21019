/*
 * Picks the known messages out of the loader's log in one pass over its trimmed lines, filling a
 * single record and skipping lines that match none.
 */
#include "checker/install/SkseLoaderLog.h"

#include "checker/text/TextHelpers.h"

SkseLoaderLog ReadSkseLoaderLog(std::string_view text)
{
    SkseLoaderLog log;
    ForEachTrimmedLine(
        text,
        [&](std::string_view line)
        {
            constexpr std::string_view couldNotFind = "Couldn't find ";
            // Past the cap such a line is dropped whole, so the folder comes only from a path that
            // was kept.
            if (line.starts_with(couldNotFind) && log.missingFiles.size() < maxLoaderLogLines)
            {
                std::string_view path = line.substr(couldNotFind.size());
                // Only the sentence's closing full stop goes: "C:\Skyrim\TESV.exe." becomes
                // "C:\Skyrim\TESV.exe".
                if (path.ends_with('.'))
                {
                    path.remove_suffix(1);
                }
                const std::size_t separator = path.find_last_of("\\/");
                // A bare file name leaves the folder empty for a later line to fill.
                if (log.gameFolder.empty() && separator != std::string_view::npos)
                {
                    log.gameFolder = std::string(path.substr(0, separator + 1));
                }
                log.missingFiles.emplace_back(path);
            }
            // Each flag keeps its earlier value, or the next line would clear it.
            log.injectionFailed = log.injectionFailed || line == "Couldn't inject DLL.";
            log.gameTooOld =
                log.gameTooOld || line == "Please update to the latest version of Skyrim.";
            log.gameTooNew =
                log.gameTooNew ||
                line.starts_with(
                    "You are using a newer version of Skyrim than this version of SKSE supports");
        });
    return log;
}
