#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// Which of SKSE's logs tell of the last start. The host writes its log anew
// at each start, to skse.log, or to skse.log0 ... skse.log4 when that file is
// locked; its loader writes skse_loader.log beside them.

struct SkseLogFile
{
    std::filesystem::path file;
    std::int64_t written = 0; // seconds since 1970, UTC: its last write
};

// <Documents>\My Games\Skyrim\SKSE, where the game's SKSE writes.
std::filesystem::path SkseLogFolder(const std::filesystem::path& documents);

// The host's log written last in folder; of two written in the same second,
// the first in the order the host tries the names. Nothing when there is none.
std::optional<SkseLogFile> NewestSkseLog(const std::filesystem::path& folder);

// skse_loader.log in folder, when it was written after hostLog, or there is
// no hostLog: then the loader's last run is newer than any start the host's
// log tells of, and its lines say why the game did not start with SKSE.
std::optional<SkseLogFile> LoaderLogNewerThan(const std::filesystem::path& folder,
                                              const std::optional<SkseLogFile>& hostLog);
