#pragma once

#include "plugin/HookTargets.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The game build the plug-in serves and the SKSE that serves it, as the
// player's files and SKSE's logs spell them. The runtime number is the
// plug-in's own (plugin/HookTargets.h); every spelling here is held against
// it when the checker compiles, so that moving to another build cannot leave
// one of them behind. The DLL never includes this header.
namespace ServedBuild
{

inline constexpr std::uint32_t runtimeVersion = HookTargets::gameRuntimeVersion;

// SKSE's runtime number holds the build's second, third and fourth parts a
// byte each, from the top; the first part is 1 for every build of the game.
inline constexpr std::array<std::uint16_t, 4> gameBuild = {
    1, static_cast<std::uint16_t>((runtimeVersion >> 24) & 0xFF),
    static_cast<std::uint16_t>((runtimeVersion >> 16) & 0xFF),
    static_cast<std::uint16_t>((runtimeVersion >> 8) & 0xFF)};

// TESV.exe's file version as Explorer shows it.
inline constexpr std::string_view gameBuildText = "1.9.32.0";

// SKSE's DLL for that build, beside TESV.exe: its first three parts.
inline constexpr std::string_view skseRuntimeDll = "skse_1_9_32.dll";

// The runtime number as SKSE's log prints it. It is SKSE's own compile-time
// constant, so every release built for this game prints it, whatever the
// game is.
inline constexpr std::string_view runtimeText = "09200000";

// The SKSE release the plug-in is made for, and every release that serves
// the same build through the same DLL, oldest first.
inline constexpr std::string_view skseRelease = "1.7.3";
inline constexpr std::array<std::string_view, 5> skseReleasesServing = {"1.6.16", "1.7.0", "1.7.1",
                                                                        "1.7.2", "1.7.3"};

// The version resource of SKSE's own files in that release.
inline constexpr std::array<std::uint16_t, 4> skseFileVersion = {0, 1, 7, 3};

namespace Spelling
{

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether text is the numbers of parts in decimal, with separator between
// them and nothing else.
template <std::size_t count>
constexpr bool SpellsNumbers(std::string_view text, char separator,
                             const std::array<std::uint16_t, count>& parts)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (i > 0 && (at >= text.size() || text[at++] != separator))
        {
            return false;
        }
        const std::size_t start = at;
        std::uint32_t number = 0;
        while (at < text.size() && IsDigit(text[at]) && at - start < 6)
        {
            number = number * 10 + static_cast<std::uint32_t>(text[at++] - '0');
        }
        if (at == start || number != parts[i])
        {
            return false;
        }
    }
    return at == text.size();
}

constexpr bool SpellsHex8(std::string_view text, std::uint32_t number)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    if (text.size() != 8)
    {
        return false;
    }
    for (std::size_t i = 0; i < 8; ++i)
    {
        if (text[i] != digits[(number >> (28 - 4 * i)) & 0xF])
        {
            return false;
        }
    }
    return true;
}

} // namespace Spelling

static_assert(Spelling::SpellsNumbers(gameBuildText, '.', gameBuild),
              "gameBuildText must spell the build that runtimeVersion names");
static_assert(skseRuntimeDll.starts_with("skse_") && skseRuntimeDll.ends_with(".dll") &&
                  Spelling::SpellsNumbers(skseRuntimeDll.substr(5, skseRuntimeDll.size() - 9), '_',
                                          std::array{gameBuild[0], gameBuild[1], gameBuild[2]}),
              "SKSE's DLL is named for the build's first three parts");
static_assert(Spelling::SpellsHex8(runtimeText, runtimeVersion),
              "runtimeText is runtimeVersion in eight upper-case hex digits");
static_assert(Spelling::SpellsNumbers(skseRelease, '.',
                                      std::array{skseFileVersion[1], skseFileVersion[2],
                                                 skseFileVersion[3]}),
              "SKSE's files carry its release after a 0");
static_assert(skseFileVersion[0] == 0);
static_assert(skseReleasesServing.back() == skseRelease,
              "the release made for is the newest that serves the build");

} // namespace ServedBuild
