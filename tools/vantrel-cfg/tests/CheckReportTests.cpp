/*
 * Runs a table of settings-file contents through CheckSettingsFile and holds each report against
 * the findings, values and exit status written beside the bytes. The same file is then read by the
 * plug-in's ReadGlideSettingsFile, and the four values must agree bit for bit, so the report
 * cannot drift from what the plug-in does. The fixture writes each row's bytes to disk, since both
 * readers take a path. Findings are compared by position, so a row must list them in the order the
 * checker gives them. Two tests outside the table cover how lines are kept and what the errors
 * say.
 */
#include "settings/SettingsReader.h"
#include "settings/tests/SettingsFileFixture.h"
#include "tools/vantrel-cfg/CheckReport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using Kind = FindingKind;
using Key = SettingKey;

// The parts of a finding that a case pins down; empty strings and lists are
// checked too, so a suggestion that should not be there is caught.
struct Expected
{
    std::size_t line;
    // The same slip can have another kind for another key. Reading stops at a comma, so 5,1 for
    // Forward_Speed gives 5 and is a DecimalComma, while 0,5 for Falling_Speed gives 0, which that
    // setting refuses, and is a ZeroFallingSpeed.
    Kind kind;
    // Goes together with the row's exit status: findings that are all notes leave it at 0, and one
    // that is Ignored, Changed or Breaks makes it 1. The kind alone does not settle the severity.
    // A ByteOrderMark is Ignored when it hides a key but a Note in front of a comment, and a
    // BareCarriageReturn is a Note when it hides only a remark.
    Severity severity;
    // Left empty, this means "not pinned down" rather than "no key" as long as the finding has no
    // hint, because the test then skips the comparison. A row that cares about the key has to name
    // it.
    std::optional<Key> key = std::nullopt;
    // How a key was recognised although it was not written exactly. It is compared for each
    // finding, so None is a claim too. When two slips meet, one hint is given: liftdown_speed:3
    // has the wrong case and a colon, and expects Separator.
    KeyHint hint = KeyHint::None;
    // The whole line to write instead, with a remark after the number kept: Falling_Speed 2 000 //
    // slower becomes Falling_Speed 2000 // slower. For a line disabled with another format's mark
    // it is the same setting behind //. It stays empty where no single reading is clear, as for
    // 1.5.2 or 150%.
    std::string suggestion = {};
    // The text as written that the finding is about, for example a number that was read short,
    // such as 5,1 or 1 000. For a LaterSetting it holds key and number, and only when they differ
    // from the suggestion: Falling_Speed=2 is given, Falling_Speed 2 is not. For NotText it
    // describes the file instead.
    std::string meant = {};
    std::size_t otherLine = 0;
    // The pieces behind bare carriage returns, which the reader takes as part of one line. Empty
    // pieces are dropped: BareCarriageReturnsJoinLines has four pieces after the first setting,
    // two of them empty, and expects two entries.
    std::vector<std::string> hiddenLines = {};
    // Its meaning depends on the kind: the comment mark of a disabled setting, the winning value
    // for Overridden, the number of NULs for NulTail, the encoding's name for UTF-16. The strings
    // for a negative Falling_Speed fit a fall of -9 divided by the setting: -9 / -2 is 4.5 and -9
    // / -1 is 9. With 1e-40 the quotient is beyond the range of a float, hence -inf.
    std::string detail = {};
    // A second suggestion for a number with two fair readings: 1,000 may mean 1000 or 1.000. Two
    // commas, as in 1,500,000, can only separate thousands, so this stays empty there.
    std::string alternative = {};
};

// Expected outcome for one setting. A setting that a line applies is listed even if its number
// equals the default, because the line it comes from is compared too. The order within a row is
// free, since the test files each entry under its key.
struct Value
{
    // Serves as an index into an array of four, so the enum must run from 0 to 3 in the order
    // Forward_Speed, Falling_Speed, LiftUp_Speed, LiftDown_Speed.
    Key key;
    // What the reader ends up with, not what the player meant: 0x10 is listed as 0 and 5,1 as 5.
    float value;
    std::size_t line;
};

// One file and what is expected of it. The rows fill this struct by position, and many do the same
// for Expected and Value, so a field added in the middle would shift the values behind it; put new
// ones at the end.
struct Case
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // ASCII letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // The exact content of the file. A literal with a NUL inside needs its length passed along, or
    // the string would end at the NUL: the 17 in NulCutsTheKey counts the NUL and the line feed. A
    // literal is also split after \xBF when an F follows, because a hex escape swallows each hex
    // digit behind it.
    std::string bytes;
    std::vector<Expected> findings;
    std::vector<Value> values; // settings that do not keep their default
    // Either 0 or 1 in this table. Status 2 is for a file that cannot be read, and for such a file
    // CheckSettingsFile returns no report to ask.
    int exitStatus;
};

// Widens text to two bytes a character by adding a zero byte. That is proper UTF-16 only for
// ASCII: F, 0x46, becomes 00 46 in big-endian order and 46 00 in little-endian order. Text of n
// characters gives 2n bytes, and two more with the mark.
std::string Utf16(std::string_view text, bool bigEndian, bool withMark)
{
    // The mark is U+FEFF written in the chosen byte order. Neither of its bytes is NUL, so a plain
    // literal can hold it.
    std::string bytes = withMark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char c : text)
    {
        // The braces select the constructor that takes a list of characters, so the NUL is kept as
        // one of two. With parentheses the first argument would be taken as a count and the second
        // as the character to repeat.
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
}

// Bytes of every value, the way a program file holds them, behind "MZ".
std::string NotText()
{
    // Windows programs and DLLs begin with these two letters, and the NotTextAtAll row expects the
    // file to be described as one.
    std::string bytes = "MZ";
    // Four rounds give 2 + 4 * 256 = 1026 bytes. NULs, other control bytes and line feeds thus
    // recur through the whole content instead of sitting in one place.
    for (int round = 0; round < 4; ++round)
    {
        // An int counter, because an unsigned char could never reach 256 and the loop would not
        // end.
        for (int byte = 0; byte < 256; ++byte)
        {
            // From 128 on the value does not fit a signed char. Since C++20, which std::bit_cast
            // needs anyway, the conversion wraps around and keeps the byte: 255 is stored as 0xFF.
            bytes += static_cast<char>(byte);
        }
    }
    return bytes;
}

// One table drives the checker and the plug-in's file reader alike.
const std::vector<Case> cases = {
    {"EmptyFile", "", {}, {}, 0},
    {"BlankLinesAndRemarks", "\n   \n\t\r\n// just a remark\n// 2\n", {}, {}, 0},
    {"ExampleFileWithDefaults",
     "// glide tuning\nForward_Speed 5.1\nFalling_Speed 1.5\nLiftUp_Speed 10\nLiftDown_Speed 1\n",
     {},
     {{Key::Forward_Speed, 5.1f, 2},
      {Key::Falling_Speed, 1.5f, 3},
      {Key::LiftUp_Speed, 10.0f, 4},
      {Key::LiftDown_Speed, 1.0f, 5}},
     0},
    {"SpacesTrailingWordsAndNoFinalLineFeed",
     "   LiftUp_Speed \t  12.5 more words\nFalling_Speed 2 // a remark\nForward_Speed 2e0\n"
     "LiftDown_Speed -4",
     {},
     {{Key::Forward_Speed, 2.0f, 3},
      {Key::Falling_Speed, 2.0f, 2},
      {Key::LiftUp_Speed, 12.5f, 1},
      {Key::LiftDown_Speed, -4.0f, 4}},
     0},
    {"WindowsLineEndings",
     "Forward_Speed 2\r\nFalling_Speed 3\r\n",
     {},
     {{Key::Forward_Speed, 2.0f, 1}, {Key::Falling_Speed, 3.0f, 2}},
     0},
    {"KeyInLowerCase",
     "forward_speed 2\n",
     {{1, Kind::UnknownKey, Severity::Ignored, Key::Forward_Speed, KeyHint::Case,
       "Forward_Speed 2"}},
     {},
     1},
    {"EqualsSignJoinsKeyAndNumber",
     "Forward_Speed=2\n",
     {{1, Kind::NoNumber, Severity::Ignored, Key::Forward_Speed, KeyHint::Separator,
       "Forward_Speed 2"}},
     {},
     1},
    {"EqualsSignBetweenSpaces",
     "LiftUp_Speed = 12 // stronger\n",
     {{1, Kind::NoNumber, Severity::Ignored, Key::LiftUp_Speed, KeyHint::Separator,
       "LiftUp_Speed 12 // stronger"}},
     {},
     1},
    {"EqualsSignAfterKey",
     "Falling_Speed= 2\n",
     {{1, Kind::UnknownKey, Severity::Ignored, Key::Falling_Speed, KeyHint::Separator,
       "Falling_Speed 2"}},
     {},
     1},
    {"ColonAndWrongCase",
     "liftdown_speed:3\n",
     {{1, Kind::NoNumber, Severity::Ignored, Key::LiftDown_Speed, KeyHint::Separator,
       "LiftDown_Speed 3"}},
     {},
     1},
    {"TyposWithinTwoEdits",
     "Falling_Sped 2\nLiftUpSpeed 3\nFrowadr_Speed 4\n",
     {{1, Kind::UnknownKey, Severity::Ignored, Key::Falling_Speed, KeyHint::Typo,
       "Falling_Speed 2"},
      {2, Kind::UnknownKey, Severity::Ignored, Key::LiftUp_Speed, KeyHint::Typo, "LiftUp_Speed 3"},
      {3, Kind::UnknownKey, Severity::Ignored, Key::Forward_Speed, KeyHint::Typo,
       "Forward_Speed 4"}},
     {},
     1},
    {"ThreeEditsAwayIsNoSuggestion",
     "LiftSpeed 2\nSpeed 3\n",
     {{1, Kind::UnknownKey, Severity::Ignored}, {2, Kind::UnknownKey, Severity::Ignored}},
     {},
     1},
    {"SpaceForUnderscore",
     "Forward Speed 2\n",
     {{1, Kind::NoNumber, Severity::Ignored, Key::Forward_Speed, KeyHint::Space,
       "Forward_Speed 2"}},
     {},
     1},
    {"CommentedOutSettingsAreNotes",
     "//Forward_Speed 2\n// Falling_Speed 3\n",
     {{1, Kind::CommentedOutSetting, Severity::Note, Key::Forward_Speed, KeyHint::None,
       "Forward_Speed 2"},
      {2, Kind::CommentedOutSetting, Severity::Note, Key::Falling_Speed, KeyHint::None,
       "Falling_Speed 3"}},
     {},
     0},
    // The player meant these lines to do nothing, and they do nothing.
    {"HashAndSemicolonLinesAreNotes",
     "# Forward_Speed 2\n#Forward_Speed 9\n;Falling_Speed 3\n# just a remark\n",
     {{1, Kind::DisabledSetting, Severity::Note, Key::Forward_Speed, KeyHint::None,
       "// Forward_Speed 2"},
      {2, Kind::DisabledSetting, Severity::Note, Key::Forward_Speed, KeyHint::None,
       "// Forward_Speed 9"},
      {3, Kind::DisabledSetting, Severity::Note, Key::Falling_Speed, KeyHint::None,
       "// Falling_Speed 3"},
      {4, Kind::DisabledSetting, Severity::Note}},
     {},
     0},
    // The comment marks of other formats: the plug-in skips these lines too.
    {"OtherCommentMarksAreNotes",
     "-- LiftUp_Speed 3\nREM Forward_Speed 2\n'Falling_Speed 3\n/* LiftDown_Speed 4 */\n"
     "/Forward_Speed 9\n--just a remark\n",
     {{.line = 1,
       .kind = Kind::DisabledSetting,
       .severity = Severity::Note,
       .key = Key::LiftUp_Speed,
       .suggestion = "// LiftUp_Speed 3",
       .detail = "--"},
      {.line = 2,
       .kind = Kind::DisabledSetting,
       .severity = Severity::Note,
       .key = Key::Forward_Speed,
       .suggestion = "// Forward_Speed 2",
       .detail = "REM"},
      {.line = 3,
       .kind = Kind::DisabledSetting,
       .severity = Severity::Note,
       .key = Key::Falling_Speed,
       .suggestion = "// Falling_Speed 3",
       .detail = "'"},
      {.line = 4,
       .kind = Kind::DisabledSetting,
       .severity = Severity::Note,
       .key = Key::LiftDown_Speed,
       .suggestion = "// LiftDown_Speed 4",
       .detail = "/*"},
      {.line = 5,
       .kind = Kind::DisabledSetting,
       .severity = Severity::Note,
       .key = Key::Forward_Speed,
       .suggestion = "// Forward_Speed 9",
       .detail = "/"},
      {.line = 6, .kind = Kind::DisabledSetting, .severity = Severity::Note, .detail = "--"}},
     {},
     0},
    // A setting inside a remark after the number is off, as its writer meant.
    {"SettingsInTrailingRemarksAreNotes",
     "Forward_Speed 6 # Falling_Speed 2\nFalling_Speed 2; LiftUp_Speed 12\n"
     "LiftUp_Speed 12 -- LiftDown_Speed 3\nLiftDown_Speed 3 'Forward_Speed 1'\n",
     {{.line = 1,
       .kind = Kind::SettingInRemark,
       .severity = Severity::Note,
       .key = Key::Falling_Speed,
       .meant = "Falling_Speed 2",
       .detail = "#"},
      {.line = 2,
       .kind = Kind::SettingInRemark,
       .severity = Severity::Note,
       .key = Key::LiftUp_Speed,
       .meant = "LiftUp_Speed 12",
       .detail = ";"},
      {.line = 3,
       .kind = Kind::SettingInRemark,
       .severity = Severity::Note,
       .key = Key::LiftDown_Speed,
       .meant = "LiftDown_Speed 3",
       .detail = "--"},
      {.line = 4,
       .kind = Kind::SettingInRemark,
       .severity = Severity::Note,
       .key = Key::Forward_Speed,
       .meant = "Forward_Speed 1",
       .detail = "'"}},
     {{Key::Forward_Speed, 6.0f, 1},
      {Key::Falling_Speed, 2.0f, 2},
      {Key::LiftUp_Speed, 12.0f, 3},
      {Key::LiftDown_Speed, 3.0f, 4}},
     0},
    {"SettingsAfterRemAndBlockCommentAreNotes",
     "Forward_Speed 7 REM Falling_Speed 5\nFalling_Speed 3 /* LiftUp_Speed 1 */\n",
     {{.line = 1,
       .kind = Kind::SettingInRemark,
       .severity = Severity::Note,
       .key = Key::Falling_Speed,
       .meant = "Falling_Speed 5",
       .detail = "REM"},
      {.line = 2,
       .kind = Kind::SettingInRemark,
       .severity = Severity::Note,
       .key = Key::LiftUp_Speed,
       .meant = "LiftUp_Speed 1",
       .detail = "/*"}},
     {{Key::Forward_Speed, 7.0f, 1}, {Key::Falling_Speed, 3.0f, 2}},
     0},
    {"SeveralSettingsOnOneLine",
     "Forward_Speed 6 Falling_Speed 2 LiftUp_Speed 12 LiftDown_Speed 3\n"
     "Forward_Speed 7, Falling_Speed 2, LiftUp_Speed 12\n",
     {{1, Kind::LaterSetting, Severity::Ignored, Key::Falling_Speed, KeyHint::None,
       "Falling_Speed 2"},
      {1, Kind::LaterSetting, Severity::Ignored, Key::LiftUp_Speed, KeyHint::None,
       "LiftUp_Speed 12"},
      {1, Kind::LaterSetting, Severity::Ignored, Key::LiftDown_Speed, KeyHint::None,
       "LiftDown_Speed 3"},
      {1,
       Kind::Overridden,
       Severity::Ignored,
       Key::Forward_Speed,
       KeyHint::None,
       "",
       "",
       2,
       {},
       "7"},
      {2, Kind::LaterSetting, Severity::Ignored, Key::Falling_Speed, KeyHint::None,
       "Falling_Speed 2"},
      {2, Kind::LaterSetting, Severity::Ignored, Key::LiftUp_Speed, KeyHint::None,
       "LiftUp_Speed 12"}},
     {{Key::Forward_Speed, 7.0f, 2}},
     1},
    // However the later key is spelt, it still does nothing.
    {"LaterSettingsSpeltOtherwise",
     "Forward_Speed 6 (Falling_Speed 2)\nLiftUp_Speed 12 Falling_Speed=2\n"
     "LiftDown_Speed 3 Falling_Speed: 2\nFalling_Speed 2 liftdown_speed 3\n",
     {{.line = 1,
       .kind = Kind::LaterSetting,
       .severity = Severity::Ignored,
       .key = Key::Falling_Speed,
       .suggestion = "Falling_Speed 2"},
      {.line = 2,
       .kind = Kind::LaterSetting,
       .severity = Severity::Ignored,
       .key = Key::Falling_Speed,
       .hint = KeyHint::Separator,
       .suggestion = "Falling_Speed 2",
       .meant = "Falling_Speed=2"},
      {.line = 3,
       .kind = Kind::LaterSetting,
       .severity = Severity::Ignored,
       .key = Key::Falling_Speed,
       .hint = KeyHint::Separator,
       .suggestion = "Falling_Speed 2",
       .meant = "Falling_Speed: 2"},
      {.line = 4,
       .kind = Kind::LaterSetting,
       .severity = Severity::Ignored,
       .key = Key::LiftDown_Speed,
       .hint = KeyHint::Case,
       .suggestion = "LiftDown_Speed 3",
       .meant = "liftdown_speed 3"}},
     {{Key::Forward_Speed, 6.0f, 1},
      {Key::Falling_Speed, 2.0f, 4},
      {Key::LiftUp_Speed, 12.0f, 2},
      {Key::LiftDown_Speed, 3.0f, 3}},
     1},
    // Put on a line of its own, a setting keeps its number's troubles.
    {"MovedSettingsKeepTheirOwnTroubles",
     "Forward_Speed 6 LiftUp_Speed 1,000\nLiftDown_Speed 2 Falling_Speed -1\n"
     "LiftUp_Speed 12 Falling_Speed 1e-40\n",
     {{.line = 1,
       .kind = Kind::LaterSetting,
       .severity = Severity::Ignored,
       .key = Key::LiftUp_Speed,
       .suggestion = "LiftUp_Speed 1000",
       .meant = "LiftUp_Speed 1,000",
       .detail = "1,000",
       .alternative = "LiftUp_Speed 1.000"},
      {.line = 2,
       .kind = Kind::LaterSetting,
       .severity = Severity::Ignored,
       .key = Key::Falling_Speed,
       .suggestion = "Falling_Speed -1"},
      {.line = 2,
       .kind = Kind::NegativeFallingSpeed,
       .severity = Severity::Breaks,
       .key = Key::Falling_Speed,
       .detail = "9"},
      {.line = 3,
       .kind = Kind::LaterSetting,
       .severity = Severity::Ignored,
       .key = Key::Falling_Speed,
       .suggestion = "Falling_Speed 1e-40"},
      {.line = 3,
       .kind = Kind::TinyFallingSpeed,
       .severity = Severity::Breaks,
       .key = Key::Falling_Speed,
       .detail = "-inf"}},
     {{Key::Forward_Speed, 6.0f, 1}, {Key::LiftUp_Speed, 12.0f, 3}, {Key::LiftDown_Speed, 2.0f, 2}},
     1},
    {"LaterWordsWithoutAKeyOrAfterARemarkAreQuiet",
     "LiftUp_Speed 12.5 more words 3\nFalling_Speed 2 // was Falling_Speed 3\n"
     "Forward_Speed abc Falling_Speed 2\n",
     {{3, Kind::NoNumber, Severity::Ignored},
      {3, Kind::LaterSetting, Severity::Ignored, Key::Falling_Speed, KeyHint::None,
       "Falling_Speed 2"}},
     {{Key::Falling_Speed, 2.0f, 2}, {Key::LiftUp_Speed, 12.5f, 1}},
     1},
    {"NoNumberAfterKey",
     "Falling_Speed abc\nForward_Speed\n",
     {{1, Kind::NoNumber, Severity::Ignored}, {2, Kind::NoNumber, Severity::Ignored}},
     {},
     1},
    {"InfinityAndNotANumberWords",
     "Forward_Speed inf\nLiftUp_Speed -NaN\n",
     {{1, Kind::NotANumberWord, Severity::Ignored}, {2, Kind::NotANumberWord, Severity::Ignored}},
     {},
     1},
    {"DecimalCommaReadsShorterNumber",
     "Forward_Speed 5,1\n",
     {{1, Kind::DecimalComma, Severity::Changed, Key::Forward_Speed, KeyHint::None,
       "Forward_Speed 5.1", "5,1"}},
     {{Key::Forward_Speed, 5.0f, 1}},
     1},
    {"HexadecimalReadsZero",
     "Forward_Speed 0x10\n",
     {{1, Kind::Hexadecimal, Severity::Changed, Key::Forward_Speed, KeyHint::None,
       "Forward_Speed 16", "0x10"}},
     {{Key::Forward_Speed, 0.0f, 1}},
     1},
    {"TooLargeIsIgnored",
     "LiftDown_Speed 1e39\n",
     {{1, Kind::OutOfRange, Severity::Ignored, Key::LiftDown_Speed}},
     {},
     1},
    {"TooSmallBecomesZero",
     "Forward_Speed 1e-50\nLiftUp_Speed 0.0\n",
     {{1, Kind::TooSmall, Severity::Changed, Key::Forward_Speed}},
     {{Key::Forward_Speed, 0.0f, 1}, {Key::LiftUp_Speed, 0.0f, 2}},
     1},
    {"ZeroFallingSpeedIsRefused",
     "Falling_Speed 3\nFalling_Speed 0\nFalling_Speed -0\nFalling_Speed 1e-60\n",
     {{2, Kind::ZeroFallingSpeed, Severity::Ignored, Key::Falling_Speed},
      {3, Kind::ZeroFallingSpeed, Severity::Ignored, Key::Falling_Speed},
      {4, Kind::ZeroFallingSpeed, Severity::Ignored, Key::Falling_Speed}},
     {{Key::Falling_Speed, 3.0f, 1}},
     1},
    {"DecimalCommaMakesAZeroFallingSpeed",
     "Falling_Speed 0,5\n",
     {{.line = 1,
       .kind = Kind::ZeroFallingSpeed,
       .severity = Severity::Ignored,
       .key = Key::Falling_Speed,
       .suggestion = "Falling_Speed 0.5",
       .meant = "0,5"}},
     {},
     1},
    {"LaterLineWins",
     "Falling_Speed 3\nForward_Speed 2\nFalling_Speed 2\nFalling_Speed 2.5\n",
     {{1,
       Kind::Overridden,
       Severity::Ignored,
       Key::Falling_Speed,
       KeyHint::None,
       "",
       "",
       4,
       {},
       "2.5"},
      {3,
       Kind::Overridden,
       Severity::Ignored,
       Key::Falling_Speed,
       KeyHint::None,
       "",
       "",
       4,
       {},
       "2.5"}},
     {{Key::Forward_Speed, 2.0f, 2}, {Key::Falling_Speed, 2.5f, 4}},
     1},
    {"ByteOrderMarkHidesFirstKey",
     "\xEF\xBB\xBF"
     "Forward_Speed 2\nFalling_Speed 3\n",
     {{1, Kind::ByteOrderMark, Severity::Ignored, Key::Forward_Speed, KeyHint::None,
       "Forward_Speed 2"}},
     {{Key::Falling_Speed, 3.0f, 2}},
     1},
    {"ByteOrderMarkBeforeCommentIsHarmless",
     "\xEF\xBB\xBF// tuning\nForward_Speed 2\n",
     {{1, Kind::ByteOrderMark, Severity::Note}},
     {{Key::Forward_Speed, 2.0f, 2}},
     0},
    {"ByteOrderMarkBeforeBrokenLine",
     "\xEF\xBB\xBF"
     "falling_speed 2\n",
     {{1, Kind::ByteOrderMark, Severity::Ignored},
      {1, Kind::UnknownKey, Severity::Ignored, Key::Falling_Speed, KeyHint::Case,
       "Falling_Speed 2"}},
     {},
     1},
    {"Utf16LittleEndianWithMark",
     Utf16("Forward_Speed 2\r\nFalling_Speed 3\r\n", false, true),
     {{0,
       Kind::SixteenBitEncoding,
       Severity::Ignored,
       std::nullopt,
       KeyHint::None,
       "",
       "",
       0,
       {},
       "UTF-16 LE"}},
     {},
     1},
    {"Utf16BigEndianWithMark",
     Utf16("Forward_Speed 2\n", true, true),
     {{0,
       Kind::SixteenBitEncoding,
       Severity::Ignored,
       std::nullopt,
       KeyHint::None,
       "",
       "",
       0,
       {},
       "UTF-16 BE"}},
     {},
     1},
    {"Utf16WithoutMark",
     Utf16("Forward_Speed 2\nFalling_Speed 3\n", true, false),
     {{0,
       Kind::SixteenBitEncoding,
       Severity::Ignored,
       std::nullopt,
       KeyHint::None,
       "",
       "",
       0,
       {},
       "UTF-16"}},
     {},
     1},
    {"BareCarriageReturnsJoinLines",
     "Forward_Speed 2\rFalling_Speed 3\r\rLiftUp_Speed 12\r",
     {{1,
       Kind::BareCarriageReturn,
       Severity::Ignored,
       Key::Forward_Speed,
       KeyHint::None,
       "",
       "",
       0,
       {"Falling_Speed 3", "LiftUp_Speed 12"}}},
     {{Key::Forward_Speed, 2.0f, 1}},
     1},
    {"BareCarriageReturnHidingOnlyARemark",
     "Forward_Speed 2\r// faster\n",
     {{1,
       Kind::BareCarriageReturn,
       Severity::Note,
       Key::Forward_Speed,
       KeyHint::None,
       "",
       "",
       0,
       {"// faster"}}},
     {{Key::Forward_Speed, 2.0f, 1}},
     0},
    {"CarriageReturnBetweenKeyAndNumberIsWhiteSpace",
     "Forward_Speed\r2\n",
     {},
     {{Key::Forward_Speed, 2.0f, 1}},
     0},
    {"CarriageReturnBeforeAMissingNumber",
     "Forward_Speed\rFalling_Speed 3\n",
     {{1, Kind::NoNumber, Severity::Ignored},
      {1,
       Kind::BareCarriageReturn,
       Severity::Ignored,
       std::nullopt,
       KeyHint::None,
       "",
       "",
       0,
       {"Falling_Speed 3"}}},
     {},
     1},
    {"NulCutsTheKey",
     std::string("Falling_Sp\0eed 2\n", 17),
     {{1,
       Kind::CutAtNul,
       Severity::Ignored,
       std::nullopt,
       KeyHint::None,
       "",
       "",
       0,
       {},
       "Falling_Sp"},
      {1, Kind::NoNumber, Severity::Ignored}},
     {},
     1},
    {"NulAfterTheNumber",
     std::string("Forward_Speed 2\0"
                 "5\n",
                 18),
     {{1,
       Kind::CutAtNul,
       Severity::Changed,
       Key::Forward_Speed,
       KeyHint::None,
       "",
       "",
       0,
       {},
       "Forward_Speed 2"}},
     {{Key::Forward_Speed, 2.0f, 1}},
     1},
    {"NulPaddingLosesNothing",
     std::string("Forward_Speed 2\n\0\0\0\0", 20),
     {{.line = 2, .kind = Kind::NulTail, .severity = Severity::Note, .detail = "4"}},
     {{Key::Forward_Speed, 2.0f, 1}},
     0},
    // What a crash leaves: the values block shows 6 and 2, and so must the
    // findings.
    {"NulTailIsNoSixteenBitFile",
     "Forward_Speed 6\nFalling_Speed 2\n" + std::string(64, '\0'),
     {{.line = 3, .kind = Kind::NulTail, .severity = Severity::Note, .detail = "64"}},
     {{Key::Forward_Speed, 6.0f, 1}, {Key::Falling_Speed, 2.0f, 2}},
     0},
    {"NulTailOnTheLastSetting",
     "Forward_Speed 6" + std::string(8, '\0'),
     {{.line = 1, .kind = Kind::NulTail, .severity = Severity::Note, .detail = "8"}},
     {{Key::Forward_Speed, 6.0f, 1}},
     0},
    {"NotTextAtAll",
     NotText(),
     {{.line = 0,
       .kind = Kind::NotText,
       .severity = Severity::Ignored,
       .meant = "a Windows program or DLL"}},
     {},
     1},
    {"ThousandsSeparators",
     "LiftUp_Speed 1,000\nForward_Speed 1,500,000\nFalling_Speed 2,5000\n",
     {{.line = 1,
       .kind = Kind::ThousandsSeparator,
       .severity = Severity::Changed,
       .key = Key::LiftUp_Speed,
       .suggestion = "LiftUp_Speed 1000",
       .meant = "1,000",
       .alternative = "LiftUp_Speed 1.000"},
      {.line = 2,
       .kind = Kind::ThousandsSeparator,
       .severity = Severity::Changed,
       .key = Key::Forward_Speed,
       .suggestion = "Forward_Speed 1500000",
       .meant = "1,500,000"},
      {.line = 3,
       .kind = Kind::DecimalComma,
       .severity = Severity::Changed,
       .key = Key::Falling_Speed,
       .suggestion = "Falling_Speed 2.5000",
       .meant = "2,5000"}},
     {{Key::Forward_Speed, 1.0f, 2}, {Key::Falling_Speed, 2.0f, 3}, {Key::LiftUp_Speed, 1.0f, 1}},
     1},
    // The number ends at the first separator between digit groups.
    {"DigitGroupsAreReadUpToTheFirstSeparator",
     "LiftDown_Speed 1 000\nLiftUp_Speed 1_000\nForward_Speed 1'000\nFalling_Speed 5.000.000\n",
     {{.line = 1,
       .kind = Kind::DigitGroups,
       .severity = Severity::Changed,
       .key = Key::LiftDown_Speed,
       .suggestion = "LiftDown_Speed 1000",
       .meant = "1 000"},
      {.line = 2,
       .kind = Kind::DigitGroups,
       .severity = Severity::Changed,
       .key = Key::LiftUp_Speed,
       .suggestion = "LiftUp_Speed 1000",
       .meant = "1_000"},
      {.line = 3,
       .kind = Kind::DigitGroups,
       .severity = Severity::Changed,
       .key = Key::Forward_Speed,
       .suggestion = "Forward_Speed 1000",
       .meant = "1'000"},
      {.line = 4,
       .kind = Kind::DigitGroups,
       .severity = Severity::Changed,
       .key = Key::Falling_Speed,
       .suggestion = "Falling_Speed 5000000",
       .meant = "5.000.000"}},
     {{Key::Forward_Speed, 1.0f, 3},
      {Key::Falling_Speed, 5.0f, 4},
      {Key::LiftUp_Speed, 1.0f, 2},
      {Key::LiftDown_Speed, 1.0f, 1}},
     1},
    // Only what reads back as meant is offered: 1.5.2 has no one reading.
    {"NumbersThatEndEarly",
     "Forward_Speed 1/2\nFalling_Speed 1.5.2\nLiftUp_Speed 1e\nLiftDown_Speed 2e+\n",
     {{.line = 1,
       .kind = Kind::Fraction,
       .severity = Severity::Changed,
       .key = Key::Forward_Speed,
       .suggestion = "Forward_Speed 0.5",
       .meant = "1/2"},
      {.line = 2,
       .kind = Kind::SecondFullStop,
       .severity = Severity::Changed,
       .key = Key::Falling_Speed,
       .meant = "1.5.2"},
      {.line = 3,
       .kind = Kind::DanglingExponent,
       .severity = Severity::Changed,
       .key = Key::LiftUp_Speed,
       .suggestion = "LiftUp_Speed 1",
       .meant = "1e"},
      {.line = 4,
       .kind = Kind::DanglingExponent,
       .severity = Severity::Changed,
       .key = Key::LiftDown_Speed,
       .suggestion = "LiftDown_Speed 2",
       .meant = "2e+"}},
     {{Key::Forward_Speed, 1.0f, 1},
      {Key::Falling_Speed, 1.5f, 2},
      {Key::LiftUp_Speed, 1.0f, 3},
      {Key::LiftDown_Speed, 2.0f, 4}},
     1},
    // 150% of what is the player's to say; 6x is a factor of 6.
    // A fraction too small to hold is offered as nothing, never as 0.
    {"FractionWithAHugeDenominator",
     "Forward_Speed 1/" + std::string(400, '9') + "\n",
     {{.line = 1,
       .kind = Kind::Fraction,
       .severity = Severity::Changed,
       .key = Key::Forward_Speed,
       .meant = "1/" + std::string(400, '9')}},
     {{Key::Forward_Speed, 1.0f, 1}},
     1},
    {"SignsAfterTheNumber",
     "LiftUp_Speed 150%\nForward_Speed 6x\nFalling_Speed 2 000 // slower\n",
     {{.line = 1,
       .kind = Kind::TrailingUnit,
       .severity = Severity::Changed,
       .key = Key::LiftUp_Speed,
       .meant = "150%"},
      {.line = 2,
       .kind = Kind::TrailingUnit,
       .severity = Severity::Changed,
       .key = Key::Forward_Speed,
       .suggestion = "Forward_Speed 6",
       .meant = "6x"},
      {.line = 3,
       .kind = Kind::DigitGroups,
       .severity = Severity::Changed,
       .key = Key::Falling_Speed,
       .suggestion = "Falling_Speed 2000 // slower",
       .meant = "2 000"}},
     {{Key::Forward_Speed, 6.0f, 2}, {Key::Falling_Speed, 2.0f, 3}, {Key::LiftUp_Speed, 150.0f, 1}},
     1},
    // Never a reading with two full stops.
    {"FullStopsForThousandsAndADecimalComma",
     "LiftUp_Speed 12.000,5\nForward_Speed 5.000.000,5\nFalling_Speed 1.5,2\n",
     {{.line = 1,
       .kind = Kind::DecimalComma,
       .severity = Severity::Changed,
       .key = Key::LiftUp_Speed,
       .suggestion = "LiftUp_Speed 12000.5",
       .meant = "12.000,5"},
      {.line = 2,
       .kind = Kind::DigitGroups,
       .severity = Severity::Changed,
       .key = Key::Forward_Speed,
       .suggestion = "Forward_Speed 5000000.5",
       .meant = "5.000.000,5"},
      {.line = 3,
       .kind = Kind::DecimalComma,
       .severity = Severity::Changed,
       .key = Key::Falling_Speed,
       .meant = "1.5,2"}},
     {{Key::Forward_Speed, 5.0f, 2}, {Key::Falling_Speed, 1.5f, 3}, {Key::LiftUp_Speed, 12.0f, 1}},
     1},
    {"NonBreakingSpaces",
     "Forward_Speed\xA0"
     "6\nFalling_Speed\xC2\xA0"
     "2\n",
     {{.line = 1,
       .kind = Kind::NonBreakingSpace,
       .severity = Severity::Ignored,
       .key = Key::Forward_Speed,
       .suggestion = "Forward_Speed 6",
       .detail = "\xA0"},
      {.line = 2,
       .kind = Kind::NonBreakingSpace,
       .severity = Severity::Ignored,
       .key = Key::Falling_Speed,
       .suggestion = "Falling_Speed 2",
       .detail = "\xC2\xA0"}},
     {},
     1},
    {"ValuesThatBreakTheGlide",
     "Falling_Speed -2\nForward_Speed -3\nLiftDown_Speed -4\nLiftUp_Speed -5\n",
     {{.line = 1,
       .kind = Kind::NegativeFallingSpeed,
       .severity = Severity::Breaks,
       .key = Key::Falling_Speed,
       .detail = "4.5"},
      {.line = 2,
       .kind = Kind::NegativeForwardSpeed,
       .severity = Severity::Breaks,
       .key = Key::Forward_Speed,
       .detail = "-3"}},
     {{Key::Forward_Speed, -3.0f, 2},
      {Key::Falling_Speed, -2.0f, 1},
      {Key::LiftUp_Speed, -5.0f, 4},
      {Key::LiftDown_Speed, -4.0f, 3}},
     1},
    {"FallingSpeedTooCloseToZero",
     "Falling_Speed 1e-40\n",
     {{.line = 1,
       .kind = Kind::TinyFallingSpeed,
       .severity = Severity::Breaks,
       .key = Key::Falling_Speed,
       .detail = "-inf"}},
     {{Key::Falling_Speed, 1e-40f, 1}},
     1},
    // Only the value that counts can break the glide.
    {"OverriddenBreakersAndTheSmallestSafeFallingSpeed",
     "Forward_Speed -3\nForward_Speed 2\nFalling_Speed 1e-30\n",
     {{1,
       Kind::Overridden,
       Severity::Ignored,
       Key::Forward_Speed,
       KeyHint::None,
       "",
       "",
       2,
       {},
       "2"}},
     {{Key::Forward_Speed, 2.0f, 2}, {Key::Falling_Speed, 1e-30f, 3}},
     1},
    {"TokenOf32CharactersIsTooLong",
     "Forward_Speed_For_The_Glider_Mod 2\nForward_Speed_For_The_Glider_Mo 2\n"
     "Forward_Speed=2.000000000000000001\n",
     {{1, Kind::TokenTooLong, Severity::Ignored},
      {2, Kind::UnknownKey, Severity::Ignored},
      {3, Kind::TokenTooLong, Severity::Ignored, Key::Forward_Speed, KeyHint::Separator,
       "Forward_Speed 2.000000000000000001"}},
     {},
     1},
};

// GoogleTest finds this function through the namespace of its argument when it prints a parameter,
// so it must stay beside Case. Without it a failing row would be shown as a dump of the struct's
// bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// Adds the table's parameter to the fixture that writes files. WithParamInterface is used and not
// TestWithParam, because the fixture already brings in testing::Test and a second copy of that
// base would be ambiguous.
class CheckReportTable : public SettingsFileTest, public testing::WithParamInterface<Case>
{
};

// Gives the bit pattern of a float for exact comparison. With == the values 0.0 and -0.0 are
// equal, but their patterns are 0x00000000 and 0x80000000. A failure therefore prints integers:
// 1.0 shows up as 1065353216.
std::uint32_t Bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// Goes through one row in stages: the findings field by field, the four effective settings, the
// exit status, and last the plug-in's own reader on the same file. ASSERT is used where the
// following lines could not run without the result, and EXPECT elsewhere, so that one run shows as
// many differences as possible.
TEST_P(CheckReportTable, FindingsValuesAndExitStatus)
{
    const Case& c = GetParam();
    // Kept in a variable because both readers are given this path, which makes them read the same
    // bytes from disk.
    const std::string path = WriteFile(c.bytes).string();
    std::string error;
    const std::optional<CheckReport> report = CheckSettingsFile(path, error);
    // Each row expects a report, even for a file that is not text, since being useless is a
    // finding and not an error. Going on without one would dereference an empty optional below.
    ASSERT_TRUE(report.has_value()) << error;

    // The loop uses one index for both lists, so a difference in length has to end the test here.
    // With a finding too few, the report's list would be read past its end; one too many would
    // otherwise go unseen.
    ASSERT_EQ(report->findings.size(), c.findings.size());
    for (std::size_t i = 0; i < c.findings.size(); ++i)
    {
        const Finding& got = report->findings[i];
        const Expected& want = c.findings[i];
        // Adds the position, counted from 0, to each failure in this pass, as the comparisons
        // below do not say which finding they belong to.
        SCOPED_TRACE("finding " + std::to_string(i));
        EXPECT_EQ(got.lineNumber, want.line);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.severity, want.severity);
        // A hint is about a particular key, so a finding with a hint has its key compared even if
        // the row names none. Without either, the key is left open: the row for Falling_Speed abc
        // gives no key and passes whatever key the finding carries.
        if (want.key || got.hint != KeyHint::None)
        {
            EXPECT_EQ(got.key, want.key);
        }
        EXPECT_EQ(got.hint, want.hint);
        EXPECT_EQ(got.suggestion, want.suggestion);
        EXPECT_EQ(got.meant, want.meant);
        EXPECT_EQ(got.otherLine, want.otherLine);
        EXPECT_EQ(got.hiddenLines, want.hiddenLines);
        EXPECT_EQ(got.alternative, want.alternative);
        // A detail given in the row is compared for any kind. For the six kinds listed an empty
        // one is compared as well, so a LaterSetting with a plain number, such as Falling_Speed 2,
        // must carry none, while 1,000 must carry the number. For other kinds an empty detail in
        // the row leaves it open, as with the # lines, which do not list their mark.
        if (!want.detail.empty() || got.kind == Kind::CutAtNul ||
            got.kind == Kind::SixteenBitEncoding || got.kind == Kind::Overridden ||
            got.kind == Kind::NulTail || got.kind == Kind::NonBreakingSpace ||
            got.kind == Kind::LaterSetting)
        {
            EXPECT_EQ(got.detail, want.detail);
        }
    }

    std::array<EffectiveSetting, 4> expected;
    // The defaults come from a fresh GlideSettings, so changing one in the settings code needs no
    // change to this comparison.
    const GlideSettings defaults;
    // The indexes 0 to 3 here must follow the order of SettingKey and of settingKeyNames;
    // otherwise the overlay below would replace the wrong setting.
    expected[0] = {defaults.Forward_Speed, 0};
    expected[1] = {defaults.Falling_Speed, 0};
    expected[2] = {defaults.LiftUp_Speed, 0};
    expected[3] = {defaults.LiftDown_Speed, 0};
    for (const Value& v : c.values)
    {
        expected[static_cast<std::size_t>(v.key)] = {v.value, v.line};
    }
    for (std::size_t key = 0; key < expected.size(); ++key)
    {
        // Puts the setting's name into the failure message, where the bit patterns alone would not
        // tell which of the four differs.
        SCOPED_TRACE(std::string(settingKeyNames[key]));
        // No tolerance is allowed. The 1e-40 in FallingSpeedTooCloseToZero is a subnormal float,
        // and a conversion that turned it into 0 would fail here.
        EXPECT_EQ(Bits(report->effective[key].value), Bits(expected[key].value));
        EXPECT_EQ(report->effective[key].line, expected[key].line);
    }
    // Compared separately, since the findings can all be right while the status drawn from them is
    // not.
    EXPECT_EQ(report->ExitStatus(), c.exitStatus);

    // The plug-in's own reader ends up with exactly the values reported.
    GlideSettings read;
    // Success means that the file could be read, not that it held a usable setting, so UTF-16 and
    // binary rows must pass this too. The struct starts with the defaults and keeps them for each
    // setting that no line applies, which lets the four comparisons below cover those settings as
    // well.
    ASSERT_TRUE(ReadGlideSettingsFile(path.c_str(), read));
    // Uses the report's conversion to GlideSettings and not its array, so that the conversion is
    // tested along the way. Two swapped fields would show up in ExampleFileWithDefaults, whose
    // four numbers all differ.
    const GlideSettings reported = report->EffectiveSettings();
    EXPECT_EQ(Bits(read.Forward_Speed), Bits(reported.Forward_Speed));
    EXPECT_EQ(Bits(read.Falling_Speed), Bits(reported.Falling_Speed));
    EXPECT_EQ(Bits(read.LiftUp_Speed), Bits(reported.LiftUp_Speed));
    EXPECT_EQ(Bits(read.LiftDown_Speed), Bits(reported.LiftDown_Speed));
}

// Makes a test of each row, named like
// Files/CheckReportTable.FindingsValuesAndExitStatus/EmptyFile, so that a single row can be picked
// with --gtest_filter. Without the lambda the rows would be numbered, and adding one in the middle
// would rename those after it.
INSTANTIATE_TEST_SUITE_P(Files, CheckReportTable, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

using CheckReportFile = SettingsFileTest;

// The report keeps its own copy of the lines for showing them later. They come without their line
// endings, CR LF or LF alone, and with empty lines in place.
TEST_F(CheckReportFile, EveryLineIsKeptAsRead)
{
    // Two lines end in CR LF, the third is empty and the last has no line feed at all. If the
    // empty line were dropped, "last" would be third in the list, and line numbers would no longer
    // lead to the right entry.
    const std::string path = WriteFile("Forward_Speed 2\r\nfoo\r\n\nlast").string();
    std::string error;
    const std::optional<CheckReport> report = CheckSettingsFile(path, error);
    ASSERT_TRUE(report.has_value()) << error;
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping:
    // the commas in the list would otherwise split it into several macro arguments.
    EXPECT_EQ(report->lines, (std::vector<std::string>{"Forward_Speed 2", "foo", "", "last"}));
}

// A file that cannot be read gives an empty result and a message, in contrast to a readable file
// with useless content, which gives a report.
TEST_F(CheckReportFile, MissingFileAndFolderAreErrorsNamingThePath)
{
    std::string error;
    // The fixture's folder is used with a name that this test never creates there, so the open has
    // to fail.
    const std::string missing = (folder / "no-such-file.cfg").string();
    EXPECT_FALSE(CheckSettingsFile(missing, error).has_value());
    // Only this part of the message is fixed, so a reason that varies by system may stand next to
    // it.
    EXPECT_NE(error.find("cannot open '" + missing + "'"), std::string::npos) << error;

    // On Linux a folder can be opened for reading and only the read fails, so a failed open is not
    // enough to catch it. The string still holds the first message, which lacks these words, so
    // the check passes only if the second call writes its own.
    EXPECT_FALSE(CheckSettingsFile(folder.string(), error).has_value());
    EXPECT_NE(error.find("'" + folder.string() + "' is a folder"), std::string::npos) << error;
}

} // namespace
