/*
 * Builds small program images in memory and checks what ReadVersionResource finds in them: the
 * version and names of intact ones, and nothing at all for damaged ones. Each damaged image is a
 * good one with a single cut or changed byte, or with no resource.
 */
#include "checker/install/ProgramFile.h"
#include "checker/tests/ProgramBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace
{

// A program file: the "MZ" header, then (4-byte aligned, as in a resource
// section) the version resource.
std::string ProgramWith(const std::string& resource)
{
    // 2 + 62 makes 64 bytes, a multiple of 4, so the resource that follows starts aligned.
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
    // The signature 0xFEEF04BD is stored low byte first, so BD leads it. The search takes the
    // first BD in the block, which works only while the header before the fixed part holds no such
    // byte.
    badSignature[badSignature.find('\xBD')] = '\0';

    // The cut row keeps 60 bytes of the resource: 40 of header and key, then 20 of the 52 in the
    // fixed part, so the signature is there but the structure is not complete.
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
        // An ASSERT, since the lines below dereference c.version whenever something was read.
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

} // namespace
