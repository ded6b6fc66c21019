/*
 * Judges a file in two steps: ReadPluginFileFacts scans the raw bytes once for everything worth
 * knowing, and KindOf decides from those facts alone. The process mark is searched for as a byte
 * pattern built at compile time from the plug-in's own constant. It is reported beside the kind
 * and does not change it.
 */
#include "checker/install/PluginFile.h"

#include "checker/text/TextHelpers.h"
#include "plugin/ProcessMarkName.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace
{

#ifndef VANTREL_NAME
#error "VANTREL_NAME comes from the top-level CMakeLists.txt"
#endif

constexpr std::string_view entryPoints[] = {"SKSEPlugin_Query", "SKSEPlugin_Load"};

// std::size counts the terminating zero too, so one is taken off.
constexpr std::size_t markLength = std::size(processMarkName) - 1;

// Each character of the name is one UTF-16 unit, whatever the width of
// wchar_t where the checker is built.
constexpr bool MarkNameIsOneUnitEach()
{
    for (std::size_t i = 0; i < markLength; ++i)
    {
        const auto c = static_cast<char32_t>(processMarkName[i]);
        // MarkBytes writes exactly two bytes a character, so a surrogate or anything above U+FFFF
        // would give a wrong pattern.
        if (c == 0 || c > 0xFFFF || (c >= 0xD800 && c < 0xE000))
        {
            return false;
        }
    }
    return true;
}
static_assert(MarkNameIsOneUnitEach());

// The mark's name as the plug-in's bytes hold it: UTF-16, low byte first.
constexpr std::array<char, markLength * 2> MarkBytes()
{
    std::array<char, markLength * 2> pattern{};
    for (std::size_t i = 0; i < markLength; ++i)
    {
        const auto c = static_cast<char32_t>(processMarkName[i]);
        // U+0141 would give 0x41, then 0x01.
        pattern[2 * i] = static_cast<char>(c & 0xFF);
        pattern[2 * i + 1] = static_cast<char>(c >> 8);
    }
    return pattern;
}

constexpr std::array<char, markLength* 2> markBytes = MarkBytes();

bool Exports(const PluginFileFacts& facts, std::string_view name)
{
    return std::find(facts.exports.begin(), facts.exports.end(), name) != facts.exports.end();
}

} // namespace

PluginFileFacts ReadPluginFileFacts(std::string_view bytes)
{
    PluginFileFacts facts;
    if (const std::optional<PeImage> image = ReadPeImage(bytes))
    {
        facts.machine = image->machine;
        facts.dll = image->dll;
        facts.exports = ExportedNames(bytes, *image);
    }
    // Read even when the PE headers were not: a damaged file may still name the plug-in, though
    // KindOf turns it down for want of a machine.
    facts.version = ReadVersionResource(bytes);
    facts.holdsProcessMark =
        bytes.find(std::string_view(markBytes.data(), markBytes.size())) != std::string_view::npos;
    return facts;
}

PluginFileKind KindOf(const PluginFileFacts& facts)
{
    // Past this check machine holds a value, so the dereferences below are valid.
    if (!facts.machine || !facts.dll || !NamesThePlugin(facts.version))
    {
        return PluginFileKind::NotThePlugin;
    }
    // Decided before the exports are looked at, so a 64-bit build counts as one whichever entry
    // points it has.
    if (*facts.machine == PeMachine::Amd64)
    {
        return PluginFileKind::ThePluginFor64Bit;
    }
    // SKSE looks up both by name and lets go of a DLL that lacks either.
    const bool entered = std::all_of(std::begin(entryPoints), std::end(entryPoints),
                                     [&](std::string_view name) { return Exports(facts, name); });
    return *facts.machine == PeMachine::I386 && entered ? PluginFileKind::ThePlugin
                                                        : PluginFileKind::NotThePlugin;
}

bool NamesThePlugin(const std::optional<VersionResource>& version)
{
    // Each field is held against both spellings, so a product name with ".dll" matches too.
    const auto named = [](const std::string& text)
    { return EqualIgnoringCase(text, pluginName) || EqualIgnoringCase(text, pluginFileName); };
    return version && (named(version->productName) || named(version->originalFilename));
}
