#pragma once

#include "checker/install/PeImage.h"
#include "checker/install/ProgramFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef VANTREL_NAME
#error "VANTREL_NAME comes from the top-level CMakeLists.txt"
#endif

// The plug-in's name, as its version resource and SKSE's log give it, and
// the name of its file.
inline constexpr const char* pluginName = VANTREL_NAME;
inline constexpr const char* pluginFileName = VANTREL_NAME ".dll";

// Whether a DLL is really the plug-in, told from its bytes alone: a file of
// the plug-in's name may be cut short, another program renamed, or a build
// for the 64-bit edition; and a copy of the plug-in may be so old that it
// patches the game even when another copy already has.

struct PluginFileFacts
{
    // Nothing when the bytes hold no whole PE headers: damaged, or no
    // program at all.
    std::optional<PeMachine> machine;
    bool dll = false;
    std::vector<std::string> exports;
    std::optional<VersionResource> version;
    // The name of the mark that keeps the game to one patching copy, in the
    // UTF-16 the plug-in passes to Windows. Builds made before the mark
    // existed lack it, and their version number is the same.
    bool holdsProcessMark = false;
};

PluginFileFacts ReadPluginFileFacts(std::string_view bytes);

enum class PluginFileKind
{
    // A 32-bit DLL that exports both entry points SKSE calls, with a version
    // resource naming the plug-in.
    ThePlugin,
    // A 64-bit DLL whose version resource names the plug-in: built for the
    // 64-bit edition, which this plug-in does not serve.
    ThePluginFor64Bit,
    // Anything else: empty, cut short, another DLL, an exe.
    NotThePlugin,
};

PluginFileKind KindOf(const PluginFileFacts& facts);

// The version resource says it is the plug-in, as its product or its
// original file name, in any letter case, whatever the file is called now.
bool NamesThePlugin(const std::optional<VersionResource>& version);
