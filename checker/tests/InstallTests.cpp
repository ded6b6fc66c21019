/*
 * Tests the two readers that look at an installation: one takes the version and names from a
 * program file's bytes, the other takes plug-in outcomes and the runtime from SKSE's log. For the
 * first, the helpers build a version resource from the inside out: the strings and the fixed part
 * are made first, Block wraps them level by level, and ProgramWith puts the result behind a short
 * stub. The log reader gets single lines, then a small log with Windows line ends.
 */
#include "checker/install/ProgramFile.h"
#include "checker/install/SkseLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace
{

// Two bytes, low one first: 0x0134 becomes 34 01. Higher bits are dropped, so a block has to stay
// below 65536 bytes for its length to be right.
std::string WordBytes(std::size_t value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

// A zero byte after each character makes UTF-16 of ASCII only. The closing zero unit is included,
// so "TESV" takes 10 bytes.
std::string Utf16(std::string_view ascii)
{
    std::string bytes;
    for (const char c : ascii)
    {
        bytes += c;
        bytes += '\0';
    }
    // Built by count, because a literal of zero bytes would end at the first one.
    return bytes + std::string(2, '\0');
}

// Rounds the size up to a multiple of 4: 5 becomes 8, and 8 stays 8.
void PadTo4(std::string& bytes)
{
    bytes.resize((bytes.size() + 3) & ~std::size_t{3}, '\0');
}

// One block of a version resource as a resource compiler lays it out: its
// length, its value's length (UTF-16 units for text, else bytes), its type,
// its key, then its value and its children, each 4-byte aligned.
std::string Block(std::string_view key, const std::string& value, bool text,
                  const std::vector<std::string>& children = {})
{
    // The block's length is not known yet, so a zero word keeps its place until the end. A text
    // value is counted in units with its closing zero: "TESV" has 10 bytes and counts as 5.
    std::string body = WordBytes(0) + WordBytes(text ? value.size() / 2 : value.size()) +
                       WordBytes(text ? 1 : 0) + Utf16(key);
    PadTo4(body);
    body += value;
    for (const std::string& child : children)
    {
        // Padding goes in front of a child and never after the last one, so the length written
        // below covers the gaps between children but no trailing fill.
        PadTo4(body);
        body += child;
    }
    const std::string length = WordBytes(body.size());
    body[0] = length[0];
    body[1] = length[1];
    return body;
}

std::string FixedInfo(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d)
{
    std::string info = "\xBD\x04\xEF\xFE" + WordBytes(0) + WordBytes(1);
    info += WordBytes(b) + WordBytes(a) + WordBytes(d) + WordBytes(c);
    // Fills the fixed part up to its full 52 bytes; 16 are written by now, so 36 zeros follow.
    info += std::string(52 - info.size(), '\0');
    return info;
}

std::string StringTable(const std::vector<std::pair<std::string, std::string>>& strings)
{
    std::vector<std::string> entries;
    for (const auto& [key, value] : strings)
    {
        entries.push_back(Block(key, Utf16(value), true));
    }
    // Three levels deep: the outer block holds one table, and the table holds an entry for each
    // string.
    return Block("StringFileInfo", "", true, {Block("040904B0", "", true, entries)});
}

// A program file: the "MZ" header, then (4-byte aligned, as in a resource
// section) the version resource.
std::string ProgramWith(const std::string& resource)
{
    // 2 + 62 = 64 bytes, a multiple of 4, so the resource behind it starts aligned. Block pads
    // from its own start and relies on that.
    std::string bytes = "MZ" + std::string(62, '\x90');
    return bytes + resource + std::string(16, '\0');
}

TEST(VersionResource, ReadsTheFileVersionAndTheNamesFromTheBytes)
{
    const std::string skyrim = Block("VS_VERSION_INFO", FixedInfo(1, 9, 32, 0), false,
                                     {StringTable({{"FileDescription", "TESV"},
                                                   {"OriginalFilename", "TESV.exe"},
                                                   {"ProductName", "The Elder Scrolls V: Skyrim"}}),
                                      Block("VarFileInfo", "", true)});
    const std::string renamedPlugin =
        Block("VS_VERSION_INFO", FixedInfo(3, 0, 0, 0), false,
              {StringTable({{"ProductName", "Vantrel"}, {"OriginalFilename", "Vantrel.dll"}})});
    const std::string withoutNames = Block("VS_VERSION_INFO", FixedInfo(1, 9, 29, 0), false);
    std::string badSignature = skyrim;
    // The first 0xBD in this block is the one that opens the signature. The lengths and keys stay
    // intact, so the signature alone decides this case.
    badSignature[badSignature.find('\xBD')] = '\0';

    // The cut case keeps the 64 bytes of the stub and 60 of the resource: 40 for the header and
    // padded key, then only 20 of the 52 fixed bytes. A resource without strings still counts as
    // readable and gives empty names.
    const struct
    {
        const char* what;
        std::string bytes;
        std::optional<std::string> version; // nothing: no readable resource
        std::string productName;
        std::string originalFilename;
    } cases[] = {
        {"the game", ProgramWith(skyrim), "1.9.32.0", "The Elder Scrolls V: Skyrim", "TESV.exe"},
        {"the plug-in", ProgramWith(renamedPlugin), "3.0.0.0", "Vantrel", "Vantrel.dll"},
        {"no string table", ProgramWith(withoutNames), "1.9.29.0", "", ""},
        {"no MZ", ProgramWith(skyrim).substr(2), std::nullopt, "", ""},
        {"no resource", ProgramWith(""), std::nullopt, "", ""},
        {"cut in its fixed part", ProgramWith(skyrim).substr(0, 64 + 60), std::nullopt, "", ""},
        {"no signature", ProgramWith(badSignature), std::nullopt, "", ""},
    };
    for (const auto& c : cases)
    {
        const std::optional<VersionResource> read = ReadVersionResource(c.bytes);
        // Stops on a mismatch, so wherever a resource was read below, the case also has a version
        // to compare with.
        ASSERT_EQ(read.has_value(), c.version.has_value()) << c.what;
        if (read)
        {
            ASSERT_TRUE(read->fileVersion) << c.what;
            EXPECT_EQ(VersionText(*read->fileVersion), *c.version) << c.what;
            EXPECT_EQ(read->productName, c.productName) << c.what;
            EXPECT_EQ(read->originalFilename, c.originalFilename) << c.what;
        }
    }
}

TEST(SkseLog, ReadsEachOutcomeOfAPluginAndTheRuntime)
{
    const std::string folder = "C:\\Program Files (x86)\\Steam\\steamapps\\common\\Skyrim\\Data"
                               "\\SKSE\\Plugins\\";
    // Both the folder and "a (b).dll" contain parentheses, so the path cannot simply end at the
    // first one. Leading blanks and a trailing carriage return must not matter. A line with
    // "(Vantrel)" but without the two numbers does not count as a plug-in's line, nor does one
    // that only says a plug-in is being checked.
    const struct
    {
        std::string line;
        std::string path; // empty: no plug-in's line
        // Not compared when the path is empty; Loaded then only fills the place.
        PluginOutcome outcome;
        std::string name;
        // The number Windows gave, as text; empty when the line has none.
        std::string error;
    } cases[] = {
        {"plugin " + folder + "Vantrel.dll (00000003 Vantrel 00000003) loaded correctly",
         folder + "Vantrel.dll", PluginOutcome::Loaded, "Vantrel", ""},
        {"plugin " + folder +
             "a (b).dll (00000001 My Plugin 00000002) reported as incompatible "
             "during query",
         folder + "a (b).dll", PluginOutcome::DeclinedInQuery, "My Plugin", ""},
        {"plugin " + folder +
             "V.dll (00000003 Vantrel 00000003) reported as incompatible during "
             "load",
         folder + "V.dll", PluginOutcome::DeclinedInLoad, "Vantrel", ""},
        {"plugin " + folder +
             "V.dll (00000003  00000003) disabled, fatal error occurred while "
             "querying plugin",
         folder + "V.dll", PluginOutcome::FailedInQuery, "", ""},
        {"plugin " + folder +
             "V.dll (00000003 Vantrel 00000003) disabled, fatal error occurred "
             "while loading plugin\r",
         folder + "V.dll", PluginOutcome::FailedInLoad, "Vantrel", ""},
        {"  plugin " + folder + "V.dll does not appear to be an SKSE plugin", folder + "V.dll",
         PluginOutcome::NotAPlugin, "", ""},
        {"couldn't load plugin " + folder + "V.dll (Error 193)", folder + "V.dll",
         PluginOutcome::WindowsRefused, "", "193"},
        {"couldn't load plugin " + folder + "V.dll", folder + "V.dll",
         PluginOutcome::WindowsRefused, "", ""},
        {"checking plugin " + folder + "V.dll", "", PluginOutcome::Loaded, "", ""},
        {"plugin " + folder + "V.dll (Vantrel) loaded correctly", "", PluginOutcome::Loaded, "",
         ""},
        {"plugin directory = " + folder, "", PluginOutcome::Loaded, "", ""},
    };
    for (const auto& c : cases)
    {
        // Each line is read as a log of its own, so no row can affect another.
        const SkseLog log = ReadSkseLog(c.line);
        // Has to stop the test on a wrong count, because the checks below index the first entry.
        ASSERT_EQ(log.plugins.size(), c.path.empty() ? 0u : 1u) << c.line;
        if (!c.path.empty())
        {
            EXPECT_EQ(log.plugins[0].path, c.path) << c.line;
            EXPECT_EQ(log.plugins[0].outcome, c.outcome) << c.line;
            EXPECT_EQ(log.plugins[0].name, c.name) << c.line;
            EXPECT_EQ(log.plugins[0].error, c.error) << c.line;
        }
    }

    const SkseLog log = ReadSkseLog(
        "SKSE runtime: initialize (version = 1.7.3 09200000 01D2F1A7E3B1C8E0, os = 6.2 (9200))\r\n"
        "plugin directory = " +
        folder + "\r\n");
    EXPECT_EQ(log.release, "1.7.3");
    // Kept as text with its leading zero; the other numbers in that line, such as 9200 after the
    // system's version, must not be taken for it.
    EXPECT_EQ(log.runtime, "09200000");
    // The line with the plug-in directory begins with "plugin" too, but it names no plug-in.
    EXPECT_TRUE(log.plugins.empty());
}

} // namespace
