#include "checker/install/PeImage.h"
#include "checker/install/PluginFile.h"
#include "checker/install/ProgramFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Reads each input as a program file the way the install check does: its PE
// headers, its export table, its version resource and the verdict on it. Any
// read outside the input is the sanitizers' to see; the checks below hold
// what the readers promise about what they give back.

namespace
{

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "program file reader fault: %s\n", what);
    std::abort();
}

bool Inside(std::string_view part, std::string_view whole)
{
    return part.data() >= whole.data() && part.size() <= whole.size() &&
           part.data() - whole.data() <= static_cast<std::ptrdiff_t>(whole.size() - part.size());
}

void CheckImage(std::string_view bytes, const PeImage& image)
{
    if (image.directories.size() > 16)
    {
        Fail("more data directories than the format has");
    }
    // Every section's first byte, and the addresses the directories name.
    for (const PeSection& section : image.sections)
    {
        const std::optional<std::string_view> at =
            BytesAtAddress(bytes, image, section.virtualAddress);
        if (at && (at->empty() || !Inside(*at, bytes)))
        {
            Fail("a section's bytes outside the file");
        }
    }
    for (const PeDataDirectory& directory : image.directories)
    {
        const std::optional<std::string_view> at = BytesAtAddress(bytes, image, directory.address);
        if (at && (at->empty() || !Inside(*at, bytes)))
        {
            Fail("a directory's bytes outside the file");
        }
    }
    std::size_t text = 0;
    for (const std::string& name : ExportedNames(bytes, image))
    {
        if (name.find('\0') != std::string::npos)
        {
            Fail("an exported name holding its terminator");
        }
        text += name.size() + 1;
    }
    if (text > bytes.size())
    {
        Fail("more exported names' text than the file holds");
    }
}

void CheckVerdict(const PluginFileFacts& facts)
{
    const auto exports = [&](std::string_view name)
    { return std::find(facts.exports.begin(), facts.exports.end(), name) != facts.exports.end(); };
    switch (KindOf(facts))
    {
    case PluginFileKind::ThePlugin:
        if (facts.machine != PeMachine::I386 || !facts.dll || !NamesThePlugin(facts.version) ||
            !exports("SKSEPlugin_Query") || !exports("SKSEPlugin_Load"))
        {
            Fail("the plug-in without what makes it the plug-in");
        }
        break;
    case PluginFileKind::ThePluginFor64Bit:
        if (facts.machine != PeMachine::Amd64 || !facts.dll || !NamesThePlugin(facts.version))
        {
            Fail("a 64-bit build without what makes it one");
        }
        break;
    case PluginFileKind::NotThePlugin:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const std::optional<PeImage> image = ReadPeImage(bytes))
    {
        CheckImage(bytes, *image);
    }
    const std::optional<VersionResource> version = ReadVersionResource(bytes);
    if (version && !version->fileVersion)
    {
        Fail("a version resource without its file version");
    }
    const PluginFileFacts facts = ReadPluginFileFacts(bytes);
    if (facts.version.has_value() != version.has_value())
    {
        Fail("the facts' version resource is not the one read");
    }
    CheckVerdict(facts);
    return 0;
}
