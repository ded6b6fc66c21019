/*
 * Builds the log folder's path and picks logs in it by their last write, through one helper that
 * treats a missing file and an unknown write time alike.
 */
#include "checker/install/SkseLogFiles.h"

#include "checker/system/FilePath.h"
#include "checker/system/SystemFolders.h"

#include <array>

namespace fs = std::filesystem;

namespace
{

std::optional<SkseLogFile> LogFileAt(const fs::path& file)
{
    const std::optional<std::int64_t> written = IsFile(file) ? LastWriteOf(file) : std::nullopt;
    return written ? std::optional(SkseLogFile{file, *written}) : std::nullopt;
}

} // namespace

fs::path SkseLogFolder(const fs::path& documents)
{
    // Joining leaves slashes already in documents as they are; this turns them into the platform's
    // own.
    return (documents / "My Games" / "Skyrim" / "SKSE").make_preferred();
}

std::optional<SkseLogFile> NewestSkseLog(const fs::path& folder)
{
    constexpr std::array<const char*, 6> names = {"skse.log",  "skse.log0", "skse.log1",
                                                  "skse.log2", "skse.log3", "skse.log4"};
    std::optional<SkseLogFile> newest;
    for (const char* name : names)
    {
        const std::optional<SkseLogFile> log = LogFileAt(folder / name);
        // The strict comparison makes the order of names settle ties: skse.log and skse.log0 both
        // written at 100 give skse.log.
        if (log && (!newest || log->written > newest->written))
        {
            newest = log;
        }
    }
    return newest;
}

std::optional<SkseLogFile> LoaderLogNewerThan(const fs::path& folder,
                                              const std::optional<SkseLogFile>& hostLog)
{
    std::optional<SkseLogFile> loaderLog = LogFileAt(folder / "skse_loader.log");
    // A tie goes to the host: with its log at 100, a loader log at 100 gives nothing, one at 101
    // is returned.
    if (loaderLog && hostLog && loaderLog->written <= hostLog->written)
    {
        return std::nullopt;
    }
    return loaderLog;
}
