#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// What the checker asks of the system beyond reading files: where the
// player's Documents folder is, where SKSE writes its log, where MO2 keeps
// its global instances, and when a file last changed.

// The user's Documents folder as the shell reports it, wherever it has been
// redirected (on Windows through the shell, which XP has too; elsewhere
// $XDG_DOCUMENTS_DIR, else $HOME/Documents, which is where Wine points a
// prefix's Documents by default).
std::optional<std::filesystem::path> DocumentsFolder();

// The user's local application data folder (%LOCALAPPDATA%), where Mod
// Organizer 2 keeps its global instances: on Windows through the shell
// (CSIDL_LOCAL_APPDATA, which XP has too); elsewhere $LOCALAPPDATA, which
// nothing sets but a test, since no MO2 runs there.
std::optional<std::filesystem::path> LocalAppDataFolder();

// Seconds since 1970 (UTC) at which a file last came to be as it is: the
// later of its creation and its last write, since a file copied in keeps the
// write time of its source but is created anew. Nothing when unknown.
std::optional<std::int64_t> LastChangeOf(const std::filesystem::path& file);

// The last write alone: when a log was written.
std::optional<std::int64_t> LastWriteOf(const std::filesystem::path& file);
