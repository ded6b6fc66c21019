/*
 * Takes folders from environment variables and file times from stat. A variable set to an empty
 * string counts as unset, and a folder is returned without a check that it exists.
 */
#include "checker/system/SystemFolders.h"

#include <cstdlib>

#include <sys/stat.h>

std::optional<std::filesystem::path> DocumentsFolder()
{
    if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents)
    {
        return std::filesystem::path(documents);
    }
    if (const char* home = std::getenv("HOME"); home && *home)
    {
        return std::filesystem::path(home) / "Documents";
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> LocalAppDataFolder()
{
    if (const char* folder = std::getenv("LOCALAPPDATA"); folder && *folder)
    {
        return std::filesystem::path(folder);
    }
    return std::nullopt;
}

// POSIX keeps no creation time that every file system has; the last write
// is the one time there is.
std::optional<std::int64_t> LastChangeOf(const std::filesystem::path& file)
{
    return LastWriteOf(file);
}

std::optional<std::int64_t> LastWriteOf(const std::filesystem::path& file)
{
    struct stat status
    {
    };
    // stat follows symbolic links, so the time is that of the file linked to.
    if (stat(file.c_str(), &status) != 0)
    {
        return std::nullopt;
    }
    // Whole seconds; any fraction is dropped.
    return static_cast<std::int64_t>(status.st_mtime);
}
