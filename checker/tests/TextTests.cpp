/*
 * Checks, mostly by tables of input and expected output, how bytes are shown, how far apart two
 * spellings are, which key a mistyped token points to, and how numbers become text. The loops use
 * EXPECT macros, so a failing row does not keep later rows from running. No test shares state with
 * another, so they can run in any order.
 */
#include "checker/settingsfile/KeySuggestion.h"
#include "checker/text/NumberText.h"
#include "checker/text/VisibleText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{

// Text is judged as a whole: one byte that breaks UTF-8 sends every byte to the code page. So E8
// A0 81 FF, whose first three bytes alone are well-formed, comes out as è, \xA0, \x81 and ÿ, and
// ED A0 80, an encoded surrogate, as í, \xA0 and €.
TEST(VisibleText, ShowsEveryByteThatATerminalWouldHide)
{
    const struct
    {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"Forward_Speed 2", "Forward_Speed 2"},
        {"\t\r\n\v\f", "\\t\\r\\n\\v\\f"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\xEF\xBB\xBFKey", "\\xEF\\xBB\\xBFKey"},
        {"\x1b[31m\x7f", "\\x1B[31m\\x7F"},
        {"C:\\Games", "C:\\\\Games"},
        {"~ !", "~ !"},
        // The player's own letters, from UTF-8 or else the ANSI code page
        // (Windows-1252 in Western Europe and under Wine), as letters.
        {"tr\xC3\xA8s rapide", "tr\xC3\xA8s rapide"},
        {"tr\xE8s rapide", "tr\xC3\xA8s rapide"},
        {"\xD0\xA1\xD0\xBA\xD0\xB0\xD0\xB9", "\xD0\xA1\xD0\xBA\xD0\xB0\xD0\xB9"},
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
        // Codes for what cannot be seen, in either reading, and for a byte
        // that is no character of the code page.
        {"a\xE2\x80\x8B"
         "b\xC2\xA0"
         "c",
         "a\\xE2\\x80\\x8Bb\\xC2\\xA0c"},
        {"\xE8\xA0\x81\xFF", "\xC3\xA8\\xA0\\x81\xC3\xBF"},
        {"\xED\xA0\x80", "\xC3\xAD\\xA0\xE2\x82\xAC"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(VisibleText(c.bytes), c.shown);
    }
}

TEST(VisibleText, QuotedCutsBetweenCharacters)
{
    const std::string letters(200, 'e');
    EXPECT_EQ(Quoted(letters), "\"" + letters.substr(0, maxQuotedBytes) + "...\" (200 bytes)");
    // 119 one-byte letters and ten two-byte ones make 139 bytes. The limit of 120 falls between
    // the C3 and the A9 of the first accented letter, so the cut has to step back to 119.
    std::string accented = std::string(maxQuotedBytes - 1, 'e');
    for (int i = 0; i < 10; ++i)
    {
        accented += "\xC3\xA9";
    }
    EXPECT_EQ(Quoted(accented), "\"" + accented.substr(0, maxQuotedBytes - 1) + "...\" (" +
                                    std::to_string(accented.size()) + " bytes)");
    EXPECT_EQ(ByteCodes("\xE2\x80\x8B"), "E2 80 8B");
}

// A swap of neighbours costs one, but swapped letters are not edited again: "ca" to "abc" is 3,
// where a swap and then an insertion between the two would make 2.
TEST(EditDistance, CountsInsertionsDeletionsReplacementsAndSwapsIgnoringCase)
{
    const struct
    {
        const char* a;
        const char* b;
        std::size_t distance;
    } cases[] = {
        {"Forward_Speed", "Forward_Speed", 0},
        {"FORWARD_speed", "Forward_Speed", 0},
        {"Forwrd_Speed", "Forward_Speed", 1},
        {"Forward_Speedd", "Forward_Speed", 1},
        {"Forwadr_Speed", "Forward_Speed", 1},
        {"Falling_Sbeed", "Falling_Speed", 1},
        {"LiftSpeed", "LiftUp_Speed", 3},
        {"", "abc", 3},
        {"abc", "", 3},
        {"ca", "abc", 3},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(EditDistanceIgnoringCase(c.a, c.b), c.distance) << c.a << " / " << c.b;
    }
}

// A separator outranks a typo even when the part before it is misspelt: "Forwrd_Speed=2" is a
// Separator hint for Forward_Speed, with "2" left over.
TEST(KeySuggestion, PrefersExactThenCaseThenSeparatorThenTypo)
{
    const struct
    {
        const char* token;
        KeyHint hint;
        SettingKey key;
        const char* afterSeparator;
    } cases[] = {
        {"LiftDown_Speed", KeyHint::Exact, SettingKey::LiftDown_Speed, ""},
        {"LIFTDOWN_SPEED", KeyHint::Case, SettingKey::LiftDown_Speed, ""},
        // One edit from Falling_Speed as a whole, but the "=" says where the key ends.
        {"Falling_Speed=", KeyHint::Separator, SettingKey::Falling_Speed, ""},
        {"Forward_Speed:2.5", KeyHint::Separator, SettingKey::Forward_Speed, "2.5"},
        {"Forwrd_Speed=2", KeyHint::Separator, SettingKey::Forward_Speed, "2"},
        {"LiftUp_Sped", KeyHint::Typo, SettingKey::LiftUp_Speed, ""},
    };
    for (const auto& c : cases)
    {
        const KeySuggestion suggestion = SuggestKey(c.token);
        EXPECT_EQ(suggestion.hint, c.hint) << c.token;
        EXPECT_EQ(suggestion.key, c.key) << c.token;
        EXPECT_EQ(suggestion.afterSeparator, c.afterSeparator) << c.token;
    }
    EXPECT_EQ(SuggestKey("Glide").hint, KeyHint::None);
    EXPECT_EQ(SuggestKey("=2").hint, KeyHint::None);
}

TEST(NumberText, IsTheShortestTextThatReadsBack)
{
    EXPECT_EQ(NumberText(5.1f), "5.1");
    EXPECT_EQ(NumberText(5.1f * 0.5f), "2.55");
    EXPECT_EQ(NumberText(-6.0f), "-6");
    EXPECT_EQ(NumberText(-0.0f), "-0");
    EXPECT_EQ(NumberText(1e30f), "1e30");
    EXPECT_EQ(NumberText(-1e-7f), "-1e-7");
    EXPECT_EQ(NumberText(1e-40f), "1e-40");
    EXPECT_EQ(NumberText(-std::numeric_limits<float>::infinity()), "-inf");
}

// No exponents for a player, and still the digits that read back.
TEST(NumberText, WritesForAPlayerWithoutExponents)
{
    // The rows sit on both sides of each change of form: 1e11f has exponent 11 and is written out
    // in 12 digits, 1e12f reaches the limit of 12 and is only counted, as 12 + 1 digits, and 1e-5f
    // lies below 1e-4.
    const struct
    {
        float value;
        const char* text;
    } cases[] = {
        {5.1f, "5.1"},
        {-9e7f, "-90000000"},
        {1e11f, "100000000000"},
        {1.25e-3f, "0.00125"},
        {-6.0f, "-6"},
        {99994.0f, "99994"},
        {1e12f, "a 13-digit number"},
        {-3e38f, "minus a 39-digit number"},
        {1e-5f, "nearly 0"},
        {0.0f, "0"},
        {-std::numeric_limits<float>::infinity(), "-infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "not a number"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(PlayerNumberText(c.value), c.text) << NumberText(c.value);
    }
}

TEST(NumberText, TellsZeroAsWrittenFromZeroByRounding)
{
    EXPECT_TRUE(WrittenAsNonZero("1e-50"));
    EXPECT_TRUE(WrittenAsNonZero("-0.0001"));
    EXPECT_FALSE(WrittenAsNonZero("0"));
    // The 5 belongs to the exponent; only digits before the "e" count.
    EXPECT_FALSE(WrittenAsNonZero("-0.000e5"));
    EXPECT_FALSE(WrittenAsNonZero(".0E+12"));
}

} // namespace
