/*
 * Checks how raw file bytes are judged: whether they are the plug-in, for which machine, and
 * whether they hold the process mark. One layout is turned into a PE file in memory; the tests
 * then change a field of the layout, overwrite bytes or cut the file short, and compare what the
 * readers report. The offsets used for this are tied to PeFile's layout and must move with it.
 * When VANTREL_BUILT_PLUGIN is defined, real files from disk go through the same readers.
 */
#include "checker/install/PeImage.h"
#include "checker/install/PluginFile.h"
#include "checker/system/FileBytes.h"
#include "checker/system/FilePath.h"
#include "checker/tests/ProgramBytes.h"
#include "plugin/ProcessMarkName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// In the order PeFile writes them, which is not alphabetical. The export table test relies on
// SKSEPlugin_Load being the last name.
const std::vector<std::string> entryPoints = {"SKSEPlugin_Query", "SKSEPlugin_Load"};

// The mark's name in UTF-16 spelt here on its own, so that a mistake in the
// checker's spelling of it shows.
std::string MarkText()
{
    std::string name;
    for (const wchar_t c : processMarkName)
    {
        // An array's range includes its terminating zero, which must not become a character of the
        // name.
        if (c != 0)
        {
            name += static_cast<char>(c);
        }
    }
    std::string text = Utf16(name);
    // Drops the two zero bytes that Utf16 ends with, leaving only the mark's characters.
    text.resize(text.size() - 2);
    return text;
}

// Builds a fresh layout that counts as the plug-in with its mark, so a case can change one field
// and owe its result to that change.
PeLayout PluginLayout()
{
    return {.exports = entryPoints,
            .resource = VersionResourceNaming("Vantrel", "Vantrel.dll"),
            .data = MarkText()};
}

// Takes the bytes by value, so the caller's file stays whole for the next case. The four bytes at
// the offset must already exist, or the file's length would change too.
std::string Overwritten(std::string bytes, std::size_t at, std::uint32_t value)
{
    bytes.replace(at, 4, DwordBytes(value));
    return bytes;
}

// Where the one section's header and the export directory's fields lie in
// PeFile's layout.
std::size_t SectionHeader(const PeLayout& layout)
{
    // 0x58 is the PE header's place, 0x40, plus 4 bytes of signature and 20 of COFF header. The
    // optional header follows, so a PE32 file has its section header at 0x58 + 224 = 0x138.
    return 0x58 + (layout.optionalMagic == 0x20B ? 240 : 224);
}
// The file with room for this many sections' headers, all but the first
// empty, and its one section's data moved along with the room made.
std::string WithSectionCount(const std::string& file, std::uint16_t count)
{
    const std::size_t header = SectionHeader(PluginLayout());
    // The count must be at least 1. For 96 sections this is 40 * 95 = 3800 bytes.
    const std::size_t room = 40 * (count - 1);
    std::string bytes = file;
    bytes.replace(0x46, 2, WordBytes(count));
    // The data's file offset grows by the room made, while its address in the image stays, so the
    // export and resource addresses still resolve. Both fields are patched before the insertion,
    // which lies behind them and does not shift them.
    bytes.replace(header + 20, 4, DwordBytes(static_cast<std::uint32_t>(peSectionOffset + room)));
    bytes.insert(header + 40, std::string(room, '\0'));
    return bytes;
}
// The export directory opens the section, so its fields lie at fixed distances from the section's
// start: the count of names at 24, the address of the table of name pointers at 32.
constexpr std::size_t exportNameCount = peSectionOffset + 24;
constexpr std::size_t exportNamePointers = peSectionOffset + 32;

TEST(PluginFile, TellsThePluginFromWhatMerelyLooksLikeIt)
{
    const std::string plugin = PeFile(PluginLayout());
    PeLayout unmarked = PluginLayout();
    unmarked.data.clear();
    PeLayout forAmd64 = PluginLayout();
    forAmd64.machine = 0x8664;
    forAmd64.optionalMagic = 0x20B;
    // Still says AMD64, but PeFile now writes the 224-byte PE32 header, so machine and header
    // contradict each other.
    PeLayout amd64With32BitHeader = forAmd64;
    amd64With32BitHeader.optionalMagic = 0x10B;
    // Copied from the AMD64 layout to keep the PE32+ header that fits a 64-bit machine; only the
    // machine differs.
    PeLayout forArm64 = forAmd64;
    forArm64.machine = 0xAA64;
    PeLayout exe = PluginLayout();
    // Both exports, the product name and the mark stay, so those alone must not make a program the
    // plug-in.
    exe.dll = false;
    exe.resource = VersionResourceNaming("Vantrel", "vantrel-cfg.exe");
    PeLayout noExports = PluginLayout();
    noExports.exports.clear();
    PeLayout queryOnly = PluginLayout();
    queryOnly.exports = {"SKSEPlugin_Query"};
    PeLayout moreExports = PluginLayout();
    moreExports.exports.push_back("SKSEPlugin_Version");
    PeLayout otherResource = PluginLayout();
    otherResource.resource = VersionResourceNaming("SkyUI", "SkyUI.dll");
    PeLayout noResource = PluginLayout();
    noResource.resource.clear();
    PeLayout renamedOriginal = PluginLayout();
    renamedOriginal.resource = VersionResourceNaming("", "VANTREL.DLL");
    // Found by content, since the resource's place depends on the length of the export table and
    // names before it.
    const std::size_t resourceAt = plugin.find(PluginLayout().resource);
    const std::size_t markAt = plugin.find(MarkText());

    const struct
    {
        const char* what;
        std::string bytes;
        PluginFileKind kind;
        // Expected apart from the kind: the mark counts even where the PE headers are damaged or
        // absent. It lies behind the resource, so a file cut earlier has lost it. Offsets near 4
        // GiB are there because 32-bit sums wrap: 0xFFFFFFF8 + 0x18 would come out as 0x10, back
        // inside the file.
        bool holdsMark;
    } cases[] = {
        {"the plug-in", plugin, PluginFileKind::ThePlugin, true},
        {"a build from before the mark", PeFile(unmarked), PluginFileKind::ThePlugin, false},
        {"more exports than SKSE needs", PeFile(moreExports), PluginFileKind::ThePlugin, true},
        {"named only by its original file name", PeFile(renamedOriginal), PluginFileKind::ThePlugin,
         true},
        {"cut in the padding after its data", plugin.substr(0, markAt + MarkText().size() + 4),
         PluginFileKind::ThePlugin, true},
        {"built for AMD64", PeFile(forAmd64), PluginFileKind::ThePluginFor64Bit, true},
        {"AMD64 with a 32-bit optional header", PeFile(amd64With32BitHeader),
         PluginFileKind::NotThePlugin, true},
        {"built for ARM64", PeFile(forArm64), PluginFileKind::NotThePlugin, true},
        {"0 bytes", "", PluginFileKind::NotThePlugin, false},
        {"cut in the DOS header", plugin.substr(0, 0x20), PluginFileKind::NotThePlugin, false},
        {"cut in the PE signature", plugin.substr(0, 0x42), PluginFileKind::NotThePlugin, false},
        {"cut in the COFF header", plugin.substr(0, 0x50), PluginFileKind::NotThePlugin, false},
        {"cut in the optional header", plugin.substr(0, 0x100), PluginFileKind::NotThePlugin,
         false},
        {"cut in the section table", plugin.substr(0, SectionHeader(PluginLayout()) + 20),
         PluginFileKind::NotThePlugin, false},
        {"cut in the export directory", plugin.substr(0, peSectionOffset + 20),
         PluginFileKind::NotThePlugin, false},
        {"cut in the version resource", plugin.substr(0, resourceAt + 60),
         PluginFileKind::NotThePlugin, false},
        {"its PE header placed past 4 GiB", Overwritten(plugin, 0x3C, 0xFFFFFFF8),
         PluginFileKind::NotThePlugin, true},
        {"as many sections as Windows loads", WithSectionCount(plugin, 96),
         PluginFileKind::ThePlugin, true},
        {"more sections than Windows loads", WithSectionCount(plugin, 97),
         PluginFileKind::NotThePlugin, true},
        {"its section's data placed past 4 GiB",
         Overwritten(plugin, SectionHeader(PluginLayout()) + 20, 0xFFFFFF00),
         PluginFileKind::NotThePlugin, true},
        {"the checker, an exe naming Vantrel", PeFile(exe), PluginFileKind::NotThePlugin, true},
        {"a DLL without exports", PeFile(noExports), PluginFileKind::NotThePlugin, true},
        {"a DLL exporting Query alone", PeFile(queryOnly), PluginFileKind::NotThePlugin, true},
        {"another plug-in with both exports", PeFile(otherResource), PluginFileKind::NotThePlugin,
         true},
        {"no version resource", PeFile(noResource), PluginFileKind::NotThePlugin, true},
        {"the version resource without a PE",
         "MZ" + std::string(62, '\0') + plugin.substr(resourceAt), PluginFileKind::NotThePlugin,
         true},
    };
    for (const auto& c : cases)
    {
        const PluginFileFacts facts = ReadPluginFileFacts(c.bytes);
        EXPECT_EQ(KindOf(facts), c.kind) << c.what;
        EXPECT_EQ(facts.holdsProcessMark, c.holdsMark) << c.what;
    }

    const PluginFileFacts facts = ReadPluginFileFacts(plugin);
    EXPECT_EQ(facts.machine, PeMachine::I386);
    EXPECT_TRUE(facts.dll);
    // The names come back in the file's order, not sorted.
    EXPECT_EQ(facts.exports, entryPoints);
    ASSERT_TRUE(facts.version);
    EXPECT_EQ(facts.version->productName, "Vantrel");
}

// The table is read whole or not at all: one bad name or pointer gives an empty list, not the
// names that could still be read.
TEST(PeImage, ReadsNoExportTableThatDoesNotLieWholeInTheFile)
{
    const PeLayout layout = PluginLayout();
    const std::string plugin = PeFile(layout);
    const std::size_t lastName = plugin.rfind("SKSEPlugin_Load");
    std::string unterminated = plugin;
    // Fills everything from the last name to the file's end with letters, so no zero ends that
    // name. The file keeps its length, and the directory and pointers, which lie before the names,
    // stay intact.
    unterminated.replace(lastName, std::string::npos, std::string(plugin.size() - lastName, 'A'));

    // Many pointers to one long name: together more text than the file.
    PeLayout manyNames = layout;
    manyNames.exports = {std::string(200, 'x')};
    // Only the 999 new entries become "y"; the long name stays first.
    manyNames.exports.resize(1000, "y");
    std::string overlapping = PeFile(manyNames);
    // The name pointers follow the 40-byte directory and 1000 function addresses of 4 bytes each.
    const std::string firstName = overlapping.substr(peSectionOffset + 40 + 4 * 1000, 4);
    for (std::size_t i = 1; i < 1000; ++i)
    {
        // Each name now lies properly inside the file, yet together they make 1000 * 200 = 200,000
        // characters, while the tables and names take up only about 12,000 bytes.
        overlapping.replace(peSectionOffset + 40 + 4 * 1000 + 4 * i, 4, firstName);
    }

    const struct
    {
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
    } cases[] = {
        {"a whole table", plugin, entryPoints},
        {"a count of names beyond any table", Overwritten(plugin, exportNameCount, 0xFFFFFFFF), {}},
        {"names' pointers outside every section",
         Overwritten(plugin, exportNamePointers, 0x7FFFFFFF),
         {}},
        {"a name pointer outside every section",
         Overwritten(plugin, peSectionOffset + 40 + 4 * 2 + 4, 0x10),
         {}},
        {"a name running to the section's end", unterminated, {}},
        {"names that overlap", overlapping, {}},
    };
    for (const auto& c : cases)
    {
        const std::optional<PeImage> image = ReadPeImage(c.bytes);
        // Only the export table is damaged, so the headers must still read; the image is
        // dereferenced next.
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(ExportedNames(c.bytes, *image), c.names) << c.what;
    }
}

// Either name is enough, but it must match whole: "Vantrel glide" and "Vantrel - Copy.dll" do not
// count.
TEST(PluginFile, NamesThePluginByItsProductOrOriginalFileNameInAnyCase)
{
    const struct
    {
        std::string productName;
        std::string originalFilename;
        bool names;
    } cases[] = {
        {"Vantrel", "Vantrel.dll", true}, {"VANTREL", "", true},
        {"", "vantrel.dll", true},        {"Vantrel glide", "Vantrel - Copy.dll", false},
        {"SkyUI", "SkyUI.dll", false},    {"", "", false},
    };
    for (const auto& c : cases)
    {
        const VersionResource version{std::nullopt, c.productName, c.originalFilename};
        EXPECT_EQ(NamesThePlugin(version), c.names) << c.productName << " " << c.originalFilename;
    }
    EXPECT_FALSE(NamesThePlugin(std::nullopt));
}

#ifdef VANTREL_BUILT_PLUGIN
// The files the linker and the resource compiler really make: the shipped
// DLL, a stand-in for a build from before the mark, and the game's stand-in.
TEST(PluginFile, TellsTheBuiltPluginFromAnOlderBuildAndFromTheGame)
{
    // The build must define all three paths, though only the first is tested for.
    const struct
    {
        const char* file;
        PluginFileKind kind;
        bool holdsMark;
    } cases[] = {
        {VANTREL_BUILT_PLUGIN, PluginFileKind::ThePlugin, true},
        {VANTREL_UNMARKED_PLUGIN, PluginFileKind::ThePlugin, false},
        {VANTREL_GAME_STAND_IN, PluginFileKind::NotThePlugin, false},
    };
    for (const auto& c : cases)
    {
        const FileBytes read = ReadFileBytes(PathFromUtf8(c.file), maxProgramFileBytes);
        ASSERT_FALSE(read.failure) << c.file;
        const PluginFileFacts facts = ReadPluginFileFacts(read.bytes);
        EXPECT_EQ(KindOf(facts), c.kind) << c.file;
        EXPECT_EQ(facts.holdsProcessMark, c.holdsMark) << c.file;
        EXPECT_EQ(facts.machine, PeMachine::I386) << c.file;
    }
    const FileBytes plugin = ReadFileBytes(PathFromUtf8(VANTREL_BUILT_PLUGIN), maxProgramFileBytes);
    // The linker sorts the names, as the loader's binary search of them needs.
    const std::vector<std::string> sorted = {"SKSEPlugin_Load", "SKSEPlugin_Query"};
    // The order is compared as well, and differs from entryPoints, whose order PeFile keeps.
    EXPECT_EQ(ReadPluginFileFacts(plugin.bytes).exports, sorted);
}
#endif

} // namespace
