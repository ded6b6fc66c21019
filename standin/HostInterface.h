#pragma once

#include "plugin/HookTargets.h"

#include <cstddef>
#include <cstdint>

// The records the stand-in host shares with the plug-ins it loads, laid out
// as the real host lays them out, and the values it puts in them.

// The host's interface record, 28 bytes: four 32-bit fields, then three
// cdecl function pointers. isEditor is non-zero when the host runs in the
// game's editor instead of the game; there runtimeVersion is 0 and the
// editor's build stands in editorVersion.
struct HostInterface
{
    std::uint32_t skseVersion;
    std::uint32_t runtimeVersion;
    std::uint32_t editorVersion;
    std::uint32_t isEditor;
    void* (*QueryInterface)(std::uint32_t id);
    std::uint32_t (*GetPluginHandle)();
    std::uint32_t (*GetReleaseIndex)();
};

// The description record a plug-in fills in for the host (named apart from
// the plug-in's own view of it).
struct PluginInfo
{
    std::uint32_t infoVersion;
    const char* name;
    std::uint32_t version;
};

static_assert(sizeof(void*) == 4, "the host's records are laid out for 32-bit x86");
static_assert(sizeof(HostInterface) == 28);
static_assert(offsetof(HostInterface, isEditor) == 12);
static_assert(offsetof(HostInterface, QueryInterface) == 16);
static_assert(offsetof(HostInterface, GetReleaseIndex) == 24);
static_assert(offsetof(PluginInfo, name) == 4);
static_assert(offsetof(PluginInfo, version) == 8);

using PluginQuery = bool (*)(const HostInterface*, PluginInfo*);
using PluginLoad = bool (*)(const HostInterface*);

// The host's release 1.7.3 and the game builds it serves: the one Vantrel's
// addresses fit (1.9.32.0), an earlier one and the editor of that one.
inline constexpr std::uint32_t hostVersion = 0x01070030;
inline constexpr std::uint32_t gameBuild1_9_32 = HookTargets::gameRuntimeVersion;
inline constexpr std::uint32_t gameBuild1_8_151 = 0x08970000;

// What the interface's GetPluginHandle answers outside a plug-in's Query and
// Load, where no plug-in is being started.
inline constexpr std::uint32_t noPluginHandle = 0xFFFFFFFF;

// What the host puts in the interface's first four fields for the program it
// runs in; each build of the stand-in host serves one of these.
struct HostedProgram
{
    std::uint32_t runtimeVersion;
    std::uint32_t editorVersion;
    std::uint32_t isEditor;
};
inline constexpr HostedProgram game1_9_32{gameBuild1_9_32, 0, 0};
inline constexpr HostedProgram game1_8_151{gameBuild1_8_151, 0, 0};
inline constexpr HostedProgram editor1_9_32{0, gameBuild1_9_32, 1};
