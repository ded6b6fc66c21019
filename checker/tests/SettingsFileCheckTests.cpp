/*
 * Runs small settings files through the checker and compares the findings, values and exit status
 * it reports with what a table row expects. Each table row is written to disk and read twice, once
 * by the checker and once by the plug-in's reader, and both must end with the same four numbers
 * bit for bit. Separate tests feed bytes straight to the checker to tell text, 16-bit text and no
 * text apart, read back the lines a report keeps, and look at the errors for a path that cannot be
 * read. A setting's place in the arrays is its key's number, so the key order is shared by the
 * table, the report and the test body.
 */
#include "checker/settingsfile/SettingsFileCheck.h"

#include "checker/report/Verdict.h"
#include "checker/tests/DefaultsText.h"
#include "settings/LineScanner.h"
#include "testing/SettingsFileByPath.h"
#include "testing/SettingsFileFixture.h"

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

// The parts of a finding that a case pins down. suggestedLines is checked whole, so a
// line that should not be offered is caught; says is a phrase the finding's
// words hold (its headline, detail or fix), when a case pins one.
struct Expected
{
    // Counted from 1, with 0 for a finding about the whole file, such as a 16-bit encoding or
    // settings that break the glide only together.
    std::size_t line;
    // One line may give several findings, and one kind may come more than once for it: three
    // settings after the first on a line give three LaterSetting entries, in the order they stand
    // on the line.
    Kind kind;
    // Pinned apart from the kind because one kind can weigh differently. A ByteOrderMark before a
    // key is Ignored, since that line is lost, but before a remark it is only a Note; an
    // InvisibleCharacter occurs in the table as Ignored, Changed and Note.
    Severity severity;
    // Left out, it means that no line may be offered. The order counts as well: "LiftUp_Speed
    // 1,000" can be read two ways and must offer "LiftUp_Speed 1000" first and "LiftUp_Speed
    // 1.000" second.
    std::vector<std::string> suggestedLines = {};
    // Searched for in the headline, detail and fixes joined by line feeds, so a phrase may run
    // from one part into the next. Left empty it matches whatever the words are, because an empty
    // string is found at position 0.
    std::string says = {};
};

// A setting that a line of the file really sets, with the number the plug-in ends up with, not the
// one the player meant: "Forward_Speed 5,1" is listed as 5.0f.
struct Value
{
    // Also serves as the index into the array of expected settings, so its numeric value has to
    // agree with the order in which the test fills in the defaults.
    Key key;
    // Compared by its bits, with no tolerance, so it has to be the very float that the text reads
    // as. The f suffix gives that directly, also for numbers as small as 1e-40f.
    float value;
    std::size_t line;
};

// One row of the table: the bytes of a file and what must come of them. The members are filled in
// by position in the table, so a new member in the middle would shift the rows that follow this
// order.
struct Case
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits, as GoogleTest asks of parameter names.
    const char* name;
    // May hold zero bytes, which is why some rows pass a length: built from a bare literal, the
    // string would stop at the first zero. "Falling_Sp", a zero and "eed 2" with its line feed
    // make 10 + 1 + 6 = 17 bytes.
    std::string bytes;
    // Compared one by one in the report's order, and the count must match, so an extra finding
    // fails the row. The falls quoted in the phrases can be worked out by hand: with Falling_Speed
    // -2 a fall of -9 becomes -9 / -2 = 4.5, LiftDown_Speed -4 is taken off that and gives 8.5,
    // and LiftUp_Speed -5 is added to it and gives -0.5.
    std::vector<Expected> findings;
    std::vector<Value> values; // settings that do not keep their default
    // In this table it is 0 when there are no findings or only notes, and 1 as soon as one finding
    // is Ignored, Changed or Breaks.
    int exitStatus;
};

// Spells ASCII text as UTF-16 by giving each character a zero byte as its other half: "F" becomes
// 46 00 in little-endian order and 00 46 in big-endian order. Characters beyond ASCII would need a
// real conversion, so callers pass plain ASCII only.
std::string Utf16(std::string_view text, bool bigEndian, bool withMark)
{
    // The mark is U+FEFF written in the file's own byte order, FF FE for little-endian and FE FF
    // for big-endian. Without it the checker has only the pattern of zero bytes to go by, which is
    // what the rows without a mark test.
    std::string bytes = withMark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char c : text)
    {
        // The braces matter: they make a string of exactly these two characters, zero byte
        // included. In parentheses the same arguments would mean '\0' copies of c, that is, an
        // empty string.
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
}

// Bytes of every value, the way a program file holds them, behind "MZ".
std::string NotText()
{
    // The result is 2 + 4 * 256 = 1026 bytes, of which only 4 are zero. That sets it apart from
    // the plug-in file further down, which is full of zero bytes, so the two cover different ways
    // of being no text.
    std::string bytes = "MZ";
    for (int round = 0; round < 4; ++round)
    {
        // The counter is an int because a char cannot reach 256, and the loop would then never
        // end.
        for (int byte = 0; byte < 256; ++byte)
        {
            // Values from 128 up do not fit a signed char; the cast keeps their bit pattern, so
            // each of the 256 byte values really occurs in a round.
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
     {{4,
       Kind::LiftTheOtherWay,
       Severity::Note,
       {},
       "lifts in lift-down: a fall of -9 becomes -0.5"}},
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
     {{1, Kind::UnknownKey, Severity::Ignored, {"Forward_Speed 2"}}},
     {},
     1},
    // The line offered reads as meant in the number too.
    {"KeyAndNumberBothWrong",
     "liftup_speed 2,5\nForward_Speed \"1,5\"\n",
     {{1, Kind::UnknownKey, Severity::Ignored, {"LiftUp_Speed 2.5"}, "keys are case-sensitive"},
      {2, Kind::QuotedNumber, Severity::Ignored, {"Forward_Speed 1.5"}}},
     {},
     1},
    {"EqualsSignJoinsKeyAndNumber",
     "Forward_Speed=2\n",
     {{1, Kind::NoNumber, Severity::Ignored, {"Forward_Speed 2"}}},
     {},
     1},
    {"EqualsSignBetweenSpaces",
     "LiftUp_Speed = 12 // stronger\n",
     {{1, Kind::NoNumber, Severity::Ignored, {"LiftUp_Speed 12 // stronger"}}},
     {},
     1},
    {"EqualsSignAfterKey",
     "Falling_Speed= 2\n",
     {{1, Kind::UnknownKey, Severity::Ignored, {"Falling_Speed 2"}}},
     {},
     1},
    {"ColonAndWrongCase",
     "liftdown_speed:3\n",
     {{1, Kind::NoNumber, Severity::Ignored, {"LiftDown_Speed 3"}}},
     {},
     1},
    {"TyposWithinTwoEdits",
     "Falling_Sped 2\nLiftUpSpeed 3\nFrowadr_Speed 4\n",
     {{1, Kind::UnknownKey, Severity::Ignored, {"Falling_Speed 2"}},
      {2, Kind::UnknownKey, Severity::Ignored, {"LiftUp_Speed 3"}},
      {3, Kind::UnknownKey, Severity::Ignored, {"Forward_Speed 4"}}},
     {},
     1},
    {"ThreeEditsAwayIsNoSuggestion",
     "LiftSpeed 2\nSpeed 3\n",
     {{1, Kind::UnknownKey, Severity::Ignored}, {2, Kind::UnknownKey, Severity::Ignored}},
     {},
     1},
    {"SpaceForUnderscore",
     "Forward Speed 2\n",
     {{1, Kind::NoNumber, Severity::Ignored, {"Forward_Speed 2"}}},
     {},
     1},
    {"CommentedOutSettingsAreNotes",
     "//Forward_Speed 2\n// Falling_Speed 3\n",
     {{1, Kind::CommentedOutSetting, Severity::Note, {}, "it would set Forward_Speed 2"},
      {2, Kind::CommentedOutSetting, Severity::Note, {}, "it would set Falling_Speed 3"}},
     {},
     0},
    // The player meant these lines to do nothing, and they do nothing.
    {"HashAndSemicolonLinesAreNotes",
     "# Forward_Speed 2\n#Forward_Speed 9\n;Falling_Speed 3\n# just a remark\n",
     {{1, Kind::DisabledSetting, Severity::Note, {}, "\"#\" is no key, so Forward_Speed 2 is off"},
      {2, Kind::DisabledSetting, Severity::Note, {}, "so Forward_Speed 9 is off"},
      {3, Kind::DisabledSetting, Severity::Note, {}, "so Falling_Speed 3 is off"},
      {4, Kind::DisabledSetting, Severity::Note, {}, "\"#\" starts no key"}},
     {},
     0},
    // The comment marks of other formats: the plug-in skips these lines too.
    {"OtherCommentMarksAreNotes",
     "-- LiftUp_Speed 3\nREM Forward_Speed 2\n'Falling_Speed 3\n/* LiftDown_Speed 4 */\n"
     "/Forward_Speed 9\n--just a remark\n",
     {{1, Kind::DisabledSetting, Severity::Note, {}, "so LiftUp_Speed 3 is off"},
      {2, Kind::DisabledSetting, Severity::Note, {}, "\"REM\" is no key, so Forward_Speed 2"},
      {3, Kind::DisabledSetting, Severity::Note, {}, "so Falling_Speed 3 is off"},
      {4, Kind::DisabledSetting, Severity::Note, {}, "so LiftDown_Speed 4 is off"},
      {5, Kind::DisabledSetting, Severity::Note, {}, "a single \"/\" is no comment mark"},
      {6, Kind::DisabledSetting, Severity::Note, {}, "\"--\" starts no key"}},
     {},
     0},
    // A setting inside a remark after the number is off, as its writer meant.
    {"SettingsInTrailingRemarksAreNotes",
     "Forward_Speed 6 # was Falling_Speed 2\nFalling_Speed 2 ; the old LiftUp_Speed 12\n"
     "LiftUp_Speed 12 -- LiftDown_Speed 3\nLiftDown_Speed 3 'Forward_Speed 1'\n",
     {{1, Kind::SettingInRemark, Severity::Note, {}, "after the \"#\", \"Falling_Speed 2\""},
      {2, Kind::SettingInRemark, Severity::Note, {}, "after the \";\", \"LiftUp_Speed 12\""},
      {3, Kind::SettingInRemark, Severity::Note, {}, "after the \"--\", \"LiftDown_Speed 3\""},
      {4, Kind::SettingInRemark, Severity::Note, {}, "after the \"'\", \"Forward_Speed 1\""}},
     {{Key::Forward_Speed, 6.0f, 1},
      {Key::Falling_Speed, 2.0f, 2},
      {Key::LiftUp_Speed, 12.0f, 3},
      {Key::LiftDown_Speed, 3.0f, 4}},
     0},
    // A key right after ";", "#" or "//" was listed, and does nothing.
    {"SettingsListedAfterRemarkMarksAreIgnored",
     "Forward_Speed 7.5; Falling_Speed 3\nFalling_Speed 2 #LiftUp_Speed 12; LiftDown_Speed 3\n"
     "LiftUp_Speed 12 // LiftDown_Speed -1e5\n",
     {{1, Kind::LaterSetting, Severity::Ignored, {"Falling_Speed 3"}, "after the \";\" does"},
      {2, Kind::LaterSetting, Severity::Ignored, {"LiftUp_Speed 12"}, "after the \"#\" does"},
      {2, Kind::LaterSetting, Severity::Ignored, {"LiftDown_Speed 3"}, "after the \";\" does"},
      {3, Kind::LaterSetting, Severity::Ignored, {"LiftDown_Speed -1e5"}, "after the \"//\""},
      {3, Kind::BreaksGlide, Severity::Breaks, {}, "once LiftDown_Speed -1e5 is on a line"}},
     {{Key::Forward_Speed, 7.5f, 1}, {Key::Falling_Speed, 2.0f, 2}, {Key::LiftUp_Speed, 12.0f, 3}},
     1},
    {"SettingsAfterRemAndBlockCommentAreNotes",
     "Forward_Speed 7 REM Falling_Speed 5\nFalling_Speed 3 /* LiftUp_Speed 1 */\n",
     {{1, Kind::SettingInRemark, Severity::Note}, {2, Kind::SettingInRemark, Severity::Note}},
     {{Key::Forward_Speed, 7.0f, 1}, {Key::Falling_Speed, 3.0f, 2}},
     0},
    {"SeveralSettingsOnOneLine",
     "Forward_Speed 6 Falling_Speed 2 LiftUp_Speed 12 LiftDown_Speed 3\n"
     "Forward_Speed 7, Falling_Speed 2, LiftUp_Speed 12\n",
     {{1, Kind::LaterSetting, Severity::Ignored, {"Falling_Speed 2"}},
      {1, Kind::LaterSetting, Severity::Ignored, {"LiftUp_Speed 12"}},
      {1, Kind::LaterSetting, Severity::Ignored, {"LiftDown_Speed 3"}},
      {1, Kind::Overridden, Severity::Ignored},
      {2, Kind::LaterSetting, Severity::Ignored, {"Falling_Speed 2"}},
      {2, Kind::LaterSetting, Severity::Ignored, {"LiftUp_Speed 12"}}},
     {{Key::Forward_Speed, 7.0f, 2}},
     1},
    // However the later key is spelt, it still does nothing.
    {"LaterSettingsSpeltOtherwise",
     "Forward_Speed 6 (Falling_Speed 2)\nLiftUp_Speed 12 Falling_Speed=2\n"
     "LiftDown_Speed 3 Falling_Speed: 2\nFalling_Speed 2 liftdown_speed 3\n",
     {{1, Kind::LaterSetting, Severity::Ignored, {"Falling_Speed 2"}},
      {2, Kind::LaterSetting, Severity::Ignored, {"Falling_Speed 2"}},
      {3, Kind::LaterSetting, Severity::Ignored, {"Falling_Speed 2"}},
      {4, Kind::LaterSetting, Severity::Ignored, {"LiftDown_Speed 3"}}},
     {{Key::Forward_Speed, 6.0f, 1},
      {Key::Falling_Speed, 2.0f, 4},
      {Key::LiftUp_Speed, 12.0f, 2},
      {Key::LiftDown_Speed, 3.0f, 3}},
     1},
    // Put on a line of its own, a setting keeps its number's troubles.
    {"MovedSettingsKeepTheirOwnTroubles",
     "Forward_Speed 6 LiftUp_Speed 1,000\nLiftDown_Speed 2 Falling_Speed -1\n"
     "LiftUp_Speed 12 Falling_Speed 1e-40\n",
     {{1,
       Kind::LaterSetting,
       Severity::Ignored,
       {"LiftUp_Speed 1000", "LiftUp_Speed 1.000"},
       "on a line of its own: the plug-in reads 1, not 1,000"},
      {2, Kind::LaterSetting, Severity::Ignored, {"Falling_Speed -1"}},
      {2, Kind::BreaksGlide, Severity::Breaks},
      {3, Kind::LaterSetting, Severity::Ignored, {"Falling_Speed 1e-40"}},
      {3, Kind::BreaksGlide, Severity::Breaks}},
     {{Key::Forward_Speed, 6.0f, 1}, {Key::LiftUp_Speed, 12.0f, 3}, {Key::LiftDown_Speed, 2.0f, 2}},
     1},
    {"LaterWordsWithoutAKeyOrAfterARemarkAreQuiet",
     "LiftUp_Speed 12.5 more words 3\nFalling_Speed 2 // was Falling_Speed 3\n"
     "Forward_Speed abc Falling_Speed 2\n",
     {{3, Kind::NoNumber, Severity::Ignored},
      {3, Kind::LaterSetting, Severity::Ignored, {"Falling_Speed 2"}}},
     {{Key::Falling_Speed, 2.0f, 2}, {Key::LiftUp_Speed, 12.5f, 1}},
     1},
    // The example in a fix is the key's default, which never breaks the glide.
    {"NoNumberAfterKey",
     "Falling_Speed abc\nForward_Speed\n",
     {{1,
       Kind::NoNumber,
       Severity::Ignored,
       {},
       "as in Falling_Speed " + DefaultText(&GlideSettings::Falling_Speed) + ", its default"},
      {2, Kind::NoNumber, Severity::Ignored}},
     {},
     1},
    {"InfinityAndNotANumberWords",
     "Forward_Speed inf\nLiftUp_Speed -NaN\n",
     {{1, Kind::NotANumberWord, Severity::Ignored, {}, "\"inf\" is not a number"},
      {2,
       Kind::NotANumberWord,
       Severity::Ignored,
       {},
       "as in LiftUp_Speed " + DefaultText(&GlideSettings::LiftUp_Speed) + ", its default"}},
     {},
     1},
    // Another mod's or the game's own setting, with or without a separator.
    {"WordsNearNoKeyAreNoKeysOfVantrel",
     "bEnableGlide=1\nbEnableGlide 1\nfGlideSpeed:2.5\n",
     {{1, Kind::UnknownKey, Severity::Ignored, {}, "\"bEnableGlide\" is no key of Vantrel"},
      {2, Kind::UnknownKey, Severity::Ignored, {}, "\"bEnableGlide\" is no key of Vantrel"},
      {3, Kind::UnknownKey, Severity::Ignored, {}, "the keys are Forward_Speed, Falling_Speed"}},
     {},
     1},
    // A number that a narrow window or a forum post wrapped onto a line of
    // its own.
    {"LoneNumbers",
     "2.5\nForward_Speed\n7.5\nFalling_Speed 2\n3 // slower\n",
     {{1, Kind::LoneNumber, Severity::Ignored, {}, "a setting needs its key"},
      {2, Kind::NoNumber, Severity::Ignored, {}, "nothing follows \"Forward_Speed\""},
      {3,
       Kind::LoneNumber,
       Severity::Ignored,
       {"Forward_Speed 7.5"},
       "it belongs after Forward_Speed on line 2"},
      {5, Kind::LoneNumber, Severity::Ignored, {}, "did it belong to line 4?"}},
     {{Key::Falling_Speed, 2.0f, 4}},
     1},
    // Characters that look like nothing, or like digits, and are neither to
    // the plug-in.
    {"InvisibleCharacters",
     "Forward_Speed\xE2\x80\x8B 2\nFalling_Speed \xEF\xBC\x93\nLiftUp_Speed 1\xEF\xBC\x92\n"
     "LiftDown_Speed 2 // slow\xE2\x80\x8B\n\x1A",
     {{1,
       Kind::InvisibleCharacter,
       Severity::Ignored,
       {"Forward_Speed 2"},
       "an invisible character keeps the plug-in from reading Forward_Speed 2\n"
       "it is a zero-width space (the bytes E2 80 8B): delete it"},
      {2, Kind::InvisibleCharacter, Severity::Ignored, {"Falling_Speed 3"}, "full-width digit"},
      {3,
       Kind::InvisibleCharacter,
       Severity::Changed,
       {"LiftUp_Speed 12"},
       "a full-width character keeps the plug-in from reading LiftUp_Speed 12\nit is a full-width "
       "digit (the bytes EF BC 92), which only looks like \"2\": type it again"},
      {4, Kind::InvisibleCharacter, Severity::Note, {}, "harmless, as the plug-in reads past it"},
      {5,
       Kind::InvisibleCharacter,
       Severity::Note,
       {},
       "it is Ctrl-Z (the byte 1A): you may delete it"}},
     {{Key::LiftUp_Speed, 1.0f, 3}, {Key::LiftDown_Speed, 2.0f, 4}},
     1},
    {"DecimalCommaReadsShorterNumber",
     "Forward_Speed 5,1\n",
     {{1, Kind::DecimalComma, Severity::Changed, {"Forward_Speed 5.1"}}},
     {{Key::Forward_Speed, 5.0f, 1}},
     1},
    {"HexadecimalReadsZero",
     "Forward_Speed 0x10\n",
     {{1, Kind::Hexadecimal, Severity::Changed, {"Forward_Speed 16"}, "reads 0, not 0x10"},
      {1, Kind::BreaksGlide, Severity::Breaks, {}, "no forward glide is left"}},
     {{Key::Forward_Speed, 0.0f, 1}},
     1},
    {"TooLargeIsIgnored",
     "LiftDown_Speed 1e39\n",
     {{1, Kind::OutOfRange, Severity::Ignored, {}, "1e39 is too large"}},
     {},
     1},
    {"TooSmallBecomesZero",
     "Forward_Speed 1e-50\nLiftUp_Speed 0.0\n",
     {{1, Kind::TooSmall, Severity::Changed, {}, "reads 0, not 1e-50"},
      {1,
       Kind::BreaksGlide,
       Severity::Breaks,
       {},
       "use a larger number; the default is " + DefaultText(&GlideSettings::Forward_Speed)}},
     {{Key::Forward_Speed, 0.0f, 1}, {Key::LiftUp_Speed, 0.0f, 2}},
     1},
    {"TooSmallBeforeARemark",
     "LiftUp_Speed 1e-50 // off\n",
     {{1, Kind::TooSmall, Severity::Changed, {}, "reads 0, not 1e-50"}},
     {{Key::LiftUp_Speed, 0.0f, 1}},
     1},
    {"ZeroFallingSpeedIsRefused",
     "Falling_Speed 3\nFalling_Speed 0\nFalling_Speed -0\nFalling_Speed 1e-60\n",
     {{2, Kind::ZeroFallingSpeed, Severity::Ignored, {}, "a Falling_Speed of 0 is refused"},
      {3, Kind::ZeroFallingSpeed, Severity::Ignored},
      {4,
       Kind::ZeroFallingSpeed,
       Severity::Ignored,
       {},
       "1e-60 is so near 0 that the plug-in reads 0"}},
     {{Key::Falling_Speed, 3.0f, 1}},
     1},
    {"DecimalCommaMakesAZeroFallingSpeed",
     "Falling_Speed 0,5\n",
     {{1, Kind::ZeroFallingSpeed, Severity::Ignored, {"Falling_Speed 0.5"}}},
     {},
     1},
    {"LaterLineWins",
     "Falling_Speed 3\nForward_Speed 2\nFalling_Speed 2\nFalling_Speed 2.5\n",
     {{1, Kind::Overridden, Severity::Ignored}, {3, Kind::Overridden, Severity::Ignored}},
     {{Key::Forward_Speed, 2.0f, 2}, {Key::Falling_Speed, 2.5f, 4}},
     1},
    {"ByteOrderMarkHidesFirstKey",
     "\xEF\xBB\xBF"
     "Forward_Speed 2\nFalling_Speed 3\n",
     {{1,
       Kind::ByteOrderMark,
       Severity::Ignored,
       {"Forward_Speed 2"},
       "an invisible mark at the start of the file"}},
     {{Key::Falling_Speed, 3.0f, 2}},
     1},
    {"ByteOrderMarkBeforeCommentIsHarmless",
     "\xEF\xBB\xBF// tuning\nForward_Speed 2\n",
     {{1, Kind::ByteOrderMark, Severity::Note, {}, "the bytes EF BB BF"}},
     {{Key::Forward_Speed, 2.0f, 2}},
     0},
    {"ByteOrderMarkBeforeBrokenLine",
     "\xEF\xBB\xBF"
     "falling_speed 2\n",
     {{1, Kind::ByteOrderMark, Severity::Ignored},
      {1, Kind::UnknownKey, Severity::Ignored, {"Falling_Speed 2"}}},
     {},
     1},
    {"Utf16LittleEndianWithMark",
     Utf16("Forward_Speed 2\r\nFalling_Speed 3\r\n", false, true),
     {{0, Kind::SixteenBitEncoding, Severity::Ignored, {}, "saved as Unicode"}},
     {},
     1},
    {"Utf16BigEndianWithMark",
     Utf16("Forward_Speed 2\n", true, true),
     {{0, Kind::SixteenBitEncoding, Severity::Ignored, {}, "(UTF-16 BE"}},
     {},
     1},
    {"Utf16WithoutMark",
     Utf16("Forward_Speed 2\nFalling_Speed 3\n", true, false),
     {{0, Kind::SixteenBitEncoding, Severity::Ignored}},
     {},
     1},
    {"BareCarriageReturnsJoinLines",
     "Forward_Speed 2\rFalling_Speed 3\r\rLiftUp_Speed 12\r",
     {{1,
       Kind::BareCarriageReturn,
       Severity::Ignored,
       {},
       "join 3 lines into this one\nit never reads \"Falling_Speed 3\", \"LiftUp_Speed 12\""}},
     {{Key::Forward_Speed, 2.0f, 1}},
     1},
    {"BareCarriageReturnHidingOnlyARemark",
     "Forward_Speed 2\r// faster\n",
     {{1, Kind::BareCarriageReturn, Severity::Note, {}, "it never reads \"// faster\""}},
     {{Key::Forward_Speed, 2.0f, 1}},
     0},
    {"CarriageReturnBetweenKeyAndNumberIsWhiteSpace",
     "Forward_Speed\r2\n",
     {},
     {{Key::Forward_Speed, 2.0f, 1}},
     0},
    {"CarriageReturnBeforeAMissingNumber",
     "Forward_Speed\rFalling_Speed 3\n",
     {{1, Kind::NoNumber, Severity::Ignored}, {1, Kind::BareCarriageReturn, Severity::Ignored}},
     {},
     1},
    {"NulCutsTheKey",
     std::string("Falling_Sp\0eed 2\n", 17),
     {{1, Kind::CutAtNul, Severity::Ignored, {}, "reads only \"Falling_Sp\""},
      {1, Kind::NoNumber, Severity::Ignored}},
     {},
     1},
    {"NulAfterTheNumber",
     std::string("Forward_Speed 2\0"
                 "5\n",
                 18),
     {{1, Kind::CutAtNul, Severity::Changed, {}, "reads only \"Forward_Speed 2\""}},
     {{Key::Forward_Speed, 2.0f, 1}},
     1},
    {"NulPaddingLosesNothing",
     std::string("Forward_Speed 2\n\0\0\0\0", 20),
     {{2, Kind::NulTail, Severity::Note}},
     {{Key::Forward_Speed, 2.0f, 1}},
     0},
    // What a crash leaves: the values block shows 6 and 2, and so must the
    // findings.
    {"NulTailIsNoSixteenBitFile",
     "Forward_Speed 6\nFalling_Speed 2\n" + std::string(64, '\0'),
     {{3, Kind::NulTail, Severity::Note, {}, "ends in 64 invisible characters"}},
     {{Key::Forward_Speed, 6.0f, 1}, {Key::Falling_Speed, 2.0f, 2}},
     0},
    {"NulTailOnTheLastSetting",
     "Forward_Speed 6" + std::string(8, '\0'),
     {{1, Kind::NulTail, Severity::Note}},
     {{Key::Forward_Speed, 6.0f, 1}},
     0},
    {"ManyBareCarriageReturns",
     "Forward_Speed 2\rFalling_Speed 3\rLiftUp_Speed 12\rLiftDown_Speed 2\rfoo 1\r",
     {{1,
       Kind::BareCarriageReturn,
       Severity::Ignored,
       {},
       "join 5 lines into this one\nit never reads \"Falling_Speed 3\", \"LiftUp_Speed 12\", "
       "\"LiftDown_Speed 2\" and 1 more\n"}},
     {{Key::Forward_Speed, 2.0f, 1}},
     1},
    {"ThousandsSeparators",
     "LiftUp_Speed 1,000\nForward_Speed 1,500,000\nFalling_Speed 2,5000\n",
     {{1, Kind::ThousandsSeparator, Severity::Changed, {"LiftUp_Speed 1000", "LiftUp_Speed 1.000"}},
      {2, Kind::ThousandsSeparator, Severity::Changed, {"Forward_Speed 1500000"}},
      {3, Kind::DecimalComma, Severity::Changed, {"Falling_Speed 2.5000"}}},
     {{Key::Forward_Speed, 1.0f, 2}, {Key::Falling_Speed, 2.0f, 3}, {Key::LiftUp_Speed, 1.0f, 1}},
     1},
    // The number ends at the first separator between digit groups.
    {"DigitGroupsAreReadUpToTheFirstSeparator",
     "LiftDown_Speed 1 000\nLiftUp_Speed 1_000\nForward_Speed 1'000\nFalling_Speed 5.000.000\n",
     {{1, Kind::DigitGroups, Severity::Changed, {"LiftDown_Speed 1000"}},
      {2, Kind::DigitGroups, Severity::Changed, {"LiftUp_Speed 1000"}},
      {3, Kind::DigitGroups, Severity::Changed, {"Forward_Speed 1000"}},
      {4, Kind::DigitGroups, Severity::Changed, {"Falling_Speed 5000000"}}},
     {{Key::Forward_Speed, 1.0f, 3},
      {Key::Falling_Speed, 5.0f, 4},
      {Key::LiftUp_Speed, 1.0f, 2},
      {Key::LiftDown_Speed, 1.0f, 1}},
     1},
    // Only what reads back as meant is offered: 1.5.2 has no one reading.
    {"NumbersThatEndEarly",
     "Forward_Speed 1/2\nFalling_Speed 1.5.2\nLiftUp_Speed 1e\nLiftDown_Speed 2e+\n",
     {{1, Kind::Fraction, Severity::Changed, {"Forward_Speed 0.5"}},
      {2, Kind::SecondFullStop, Severity::Changed},
      {3, Kind::DanglingExponent, Severity::Changed, {"LiftUp_Speed 1"}},
      {4, Kind::DanglingExponent, Severity::Changed, {"LiftDown_Speed 2"}}},
     {{Key::Forward_Speed, 1.0f, 1},
      {Key::Falling_Speed, 1.5f, 2},
      {Key::LiftUp_Speed, 1.0f, 3},
      {Key::LiftDown_Speed, 2.0f, 4}},
     1},
    // 150% of what is the player's to say; 6x is a factor of 6.
    // A fraction too small to hold is offered as nothing, never as 0.
    {"FractionWithAHugeDenominator",
     "Forward_Speed 1/" + std::string(400, '9') + "\n",
     {{1, Kind::Fraction, Severity::Changed}},
     {{Key::Forward_Speed, 1.0f, 1}},
     1},
    {"SignsAfterTheNumber",
     "LiftUp_Speed 150%\nForward_Speed 6x\nFalling_Speed 2 000 // slower\n",
     {{1, Kind::GluedToNumber, Severity::Changed},
      {2, Kind::GluedToNumber, Severity::Changed, {"Forward_Speed 6"}},
      {3, Kind::DigitGroups, Severity::Changed, {"Falling_Speed 2000 // slower"}}},
     {{Key::Forward_Speed, 6.0f, 2}, {Key::Falling_Speed, 2.0f, 3}, {Key::LiftUp_Speed, 150.0f, 1}},
     1},
    // Never a reading with two full stops.
    {"FullStopsForThousandsAndADecimalComma",
     "LiftUp_Speed 12.000,5\nForward_Speed 5.000.000,5\nFalling_Speed 1.5,2\n",
     {{1, Kind::DecimalComma, Severity::Changed, {"LiftUp_Speed 12000.5"}},
      {2, Kind::DigitGroups, Severity::Changed, {"Forward_Speed 5000000.5"}},
      {3, Kind::DecimalComma, Severity::Changed}},
     {{Key::Forward_Speed, 5.0f, 2}, {Key::Falling_Speed, 1.5f, 3}, {Key::LiftUp_Speed, 12.0f, 1}},
     1},
    // Whatever touches the number is a finding: a slip of the keyboard or a
    // piece of a number changes it, a unit is only noted.
    {"LettersForDigits",
     "LiftDown_Speed 2O\nForward_Speed 1l\nFalling_Speed 1.5o\nLiftUp_Speed 1I\n",
     {{1, Kind::GluedToNumber, Severity::Changed, {"LiftDown_Speed 20"}, "reads 2, not 2O"},
      {2, Kind::GluedToNumber, Severity::Changed, {"Forward_Speed 11"}, "the letter \"l\""},
      {3, Kind::GluedToNumber, Severity::Changed, {"Falling_Speed 1.50"}, "reads 1.5, not 1.5o"},
      {4, Kind::GluedToNumber, Severity::Changed, {"LiftUp_Speed 11"}, "reads 1, not 1I"}},
     {{Key::Forward_Speed, 1.0f, 2},
      {Key::Falling_Speed, 1.5f, 3},
      {Key::LiftUp_Speed, 1.0f, 4},
      {Key::LiftDown_Speed, 2.0f, 1}},
     1},
    {"PiecesOfNumbersAfterTheNumber",
     "LiftUp_Speed 5,\nLiftDown_Speed 3/\nFalling_Speed 2e5e\nForward_Speed 6x5\n",
     {{1, Kind::GluedToNumber, Severity::Changed, {"LiftUp_Speed 5"}, "the \",\" ends the number"},
      {2, Kind::GluedToNumber, Severity::Changed, {"LiftDown_Speed 3"}, "reads 3, not 3/"},
      {3,
       Kind::DanglingExponent,
       Severity::Changed,
       {"Falling_Speed 2e5"},
       "reads 200000, not 2e5e"},
      {4, Kind::GluedToNumber, Severity::Changed, {}, "digits only"}},
     {{Key::Forward_Speed, 6.0f, 4},
      {Key::Falling_Speed, 2e5f, 3},
      {Key::LiftUp_Speed, 5.0f, 1},
      {Key::LiftDown_Speed, 3.0f, 2}},
     1},
    {"UnitsAfterTheNumberAreNotes",
     "Forward_Speed 7.0f\nFalling_Speed 5m/s\nLiftUp_Speed 10kg\nLiftDown_Speed 1;\n",
     {{1, Kind::UnitAfterNumber, Severity::Note, {}, "reads 7 and ignores the \"f\" after it"},
      {2, Kind::UnitAfterNumber, Severity::Note, {}, "ignores the \"m/s\""},
      {3, Kind::UnitAfterNumber, Severity::Note, {}, "ignores the \"kg\""},
      {4, Kind::UnitAfterNumber, Severity::Note, {}, "ignores the \";\""}},
     {{Key::Forward_Speed, 7.0f, 1},
      {Key::Falling_Speed, 5.0f, 2},
      {Key::LiftUp_Speed, 10.0f, 3},
      {Key::LiftDown_Speed, 1.0f, 4}},
     0},
    {"QuotedNumbers",
     "Forward_Speed \"7\"\nFalling_Speed \xE2\x80\x9C"
     "2\xE2\x80\x9D\nLiftUp_Speed '12'\nLiftDown_Speed \x93"
     "3\x94\n",
     {{1, Kind::QuotedNumber, Severity::Ignored, {"Forward_Speed 7"}, "the quotes hide the number"},
      {2, Kind::QuotedNumber, Severity::Ignored, {"Falling_Speed 2"}},
      {3, Kind::QuotedNumber, Severity::Ignored, {"LiftUp_Speed 12"}},
      {4, Kind::QuotedNumber, Severity::Ignored, {"LiftDown_Speed 3"}}},
     {},
     1},
    {"SectionHeaderIsNotUsed",
     "[Glide]\nForward_Speed 7\n",
     {{1, Kind::SectionHeader, Severity::Ignored, {}, "delete the line"}},
     {{Key::Forward_Speed, 7.0f, 2}},
     1},
    {"NonBreakingSpaces",
     "Forward_Speed\xA0"
     "6\nFalling_Speed\xC2\xA0"
     "2\n",
     {{1, Kind::NonBreakingSpace, Severity::Ignored, {"Forward_Speed 6"}},
      {2, Kind::NonBreakingSpace, Severity::Ignored, {"Falling_Speed 2"}, "the bytes C2 A0"}},
     {},
     1},
    {"ValuesThatBreakTheGlide",
     "Falling_Speed -2\nForward_Speed -3\nLiftDown_Speed -4\nLiftUp_Speed -5\n",
     {{1,
       Kind::BreaksGlide,
       Severity::Breaks,
       {},
       "a fall of -9 becomes 4.5" + DefaultsGive(DefaultGlideFall())},
      {2, Kind::BreaksGlide, Severity::Breaks, {}, "becomes -3: the glide runs backwards"},
      {3, Kind::LiftTheOtherWay, Severity::Note, {}, "a fall of -9 becomes 8.5"},
      {4,
       Kind::LiftTheOtherWay,
       Severity::Note,
       {},
       "pulls down in lift-up: a fall of -9 becomes -0.5"}},
     {{Key::Forward_Speed, -3.0f, 2},
      {Key::Falling_Speed, -2.0f, 1},
      {Key::LiftUp_Speed, -5.0f, 4},
      {Key::LiftDown_Speed, -4.0f, 3}},
     1},
    // A lift speed of -0 lifts no other way than 0 does.
    {"LiftSpeedsOfNegativeZero",
     "LiftUp_Speed -0\nLiftDown_Speed -0.0\n",
     {},
     {{Key::LiftUp_Speed, -0.0f, 1}, {Key::LiftDown_Speed, -0.0f, 2}},
     0},
    {"FallingSpeedTooCloseToZero",
     "Falling_Speed 1e-40\n",
     {{1,
       Kind::BreaksGlide,
       Severity::Breaks,
       {},
       "the step would be too large for the game to hold"}},
     {{Key::Falling_Speed, 1e-40f, 1}},
     1},
    // Only the value that counts can break the glide; 0.003 stays within a
    // thousand times the defaults' fall in every band.
    {"OverriddenBreakersAndANearlyTooSmallFallingSpeed",
     "Forward_Speed -3\nForward_Speed 2\nFalling_Speed 0.003\n",
     {{1, Kind::Overridden, Severity::Ignored, {}, "line 2 sets Forward_Speed again (to 2)"}},
     {{Key::Forward_Speed, 2.0f, 2}, {Key::Falling_Speed, 0.003f, 3}},
     1},
    // The glide breaks by what the plug-in's own step makes of a standard
    // fall, never by a list of values; every fix is true of its value.
    {"ValuesThatBreakTheGlideInOneBand",
     "Falling_Speed 0.002\nLiftUp_Speed 1e11\nLiftDown_Speed -1e5\n",
     {{1,
       Kind::BreaksGlide,
       Severity::Breaks,
       {},
       "in lift-up a fall of -9 becomes " +
           PlayerNumberText(GlideSettings{}.LiftUp_Speed + -9.0f / 0.002f) +
           DefaultsGive(DefaultLiftUpFall())},
      {2,
       Kind::BreaksGlide,
       Severity::Breaks,
       {},
       "100000000000" + DefaultsGive(DefaultLiftUpFall()) +
           ": too fast\n\nfix: use a smaller number; the default is " +
           DefaultText(&GlideSettings::LiftUp_Speed)},
      {3,
       Kind::BreaksGlide,
       Severity::Breaks,
       {},
       "use a number nearer 0; the default is " + DefaultText(&GlideSettings::LiftDown_Speed)}},
     {{Key::Falling_Speed, 0.002f, 1},
      {Key::LiftUp_Speed, 1e11f, 2},
      {Key::LiftDown_Speed, -1e5f, 3}},
     1},
    {"ValuesThatLeaveNoGlide",
     "Forward_Speed 0\nFalling_Speed 1e-7\n",
     {{1, Kind::BreaksGlide, Severity::Breaks, {}, "a step forward of 1 becomes 0"},
      {2, Kind::BreaksGlide, Severity::Breaks, {}, "a fall of -9 becomes -90000000"}},
     {{Key::Forward_Speed, 0.0f, 1}, {Key::Falling_Speed, 1e-7f, 2}},
     1},
    {"ForwardSpeedBeyondAnyGlide",
     "Forward_Speed 1e38\nFalling_Speed 1e-38\n",
     {{1,
       Kind::BreaksGlide,
       Severity::Breaks,
       {},
       "use a smaller number; the default is " + DefaultText(&GlideSettings::Forward_Speed)},
      {2,
       Kind::BreaksGlide,
       Severity::Breaks,
       {},
       "use a larger number; the default is " + DefaultText(&GlideSettings::Falling_Speed)}},
     {{Key::Forward_Speed, 1e38f, 1}, {Key::Falling_Speed, 1e-38f, 2}},
     1},
    // Each value alone glides; together they fall a thousand times too fast.
    {"ValuesThatBreakTheGlideOnlyTogether",
     "Falling_Speed 0.004\nLiftDown_Speed 5000\n",
     {{0, Kind::BreaksGlide, Severity::Breaks, {}, "together the settings break the glide"}},
     {{Key::Falling_Speed, 0.004f, 1}, {Key::LiftDown_Speed, 5000.0f, 2}},
     1},
    {"TokenOf32CharactersIsTooLong",
     "Forward_Speed_For_The_Glider_Mod 2\nForward_Speed_For_The_Glider_Mo 2\n"
     "Forward_Speed=2.000000000000000001\n",
     {{1,
       Kind::TokenTooLong,
       Severity::Ignored,
       {},
       "a first word of 32 characters (over 31) is skipped"},
      {2, Kind::UnknownKey, Severity::Ignored},
      {3, Kind::TokenTooLong, Severity::Ignored, {"Forward_Speed 2.000000000000000001"}}},
     {},
     1},
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as Case. Without it a failing row would be shown as a dump of the struct's
// raw bytes instead of its name.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// Joins the fixture that writes the files with GoogleTest's parameter support. The fixture is an
// ordinary one, shared with tests that take no parameter, so WithParamInterface is added beside
// it.
class CheckReportTable : public SettingsFileTest, public testing::WithParamInterface<Case>
{
};

// Floats are compared through their bits because == is too lenient here: -0.0f == 0.0f is true,
// though the bits are 80000000 and 00000000. The row with lift speeds of -0 would otherwise pass
// even if the sign were lost.
std::uint32_t Bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// Takes one row through four stages: the findings against the row, the effective settings against
// defaults overlaid with the row's values, the exit status of the verdict, and last the plug-in's
// reader against the report. The ASSERT lines stop the row where going on would touch something
// that is not there; the EXPECT lines let it go on, so one run shows all its mismatches.
TEST_P(CheckReportTable, FindingsValuesAndExitStatus)
{
    const Case& c = GetParam();
    // The path is kept because the same file is opened a second time below by the plug-in's
    // reader; comparing the two is only fair on identical bytes.
    const std::string path = WriteFile(c.bytes).string();
    std::string error;
    const std::optional<SettingsFileCheck> report = ReadSettingsFile(path, error);
    // The report is dereferenced from here on, which is undefined for an empty optional, so the
    // row has to end here if the file could not be read.
    ASSERT_TRUE(report.has_value()) << error;

    // The loop below uses one index for both lists. With unequal sizes it would read past the end
    // of the shorter report or miss surplus findings.
    ASSERT_EQ(report->findings.size(), c.findings.size());
    for (std::size_t i = 0; i < c.findings.size(); ++i)
    {
        const Finding& got = report->findings[i];
        const Expected& want = c.findings[i];
        // Adds the finding's number and headline to the failures inside this pass of the loop,
        // since the EXPECT lines alone would not say which finding of the row they are about.
        SCOPED_TRACE("finding " + std::to_string(i) + ": " + got.headline);
        EXPECT_EQ(got.lineNumber, want.line);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.severity, want.severity);
        EXPECT_EQ(got.suggestedLines, want.suggestedLines);
        // A line feed follows the headline even when the detail is empty, and each fix brings its
        // own in front. A finding with a headline and a fix but no detail therefore reads "...:
        // too fast", two line feeds, then "fix: use a smaller number", and phrases in the table
        // that cross these borders must be spelt that way.
        std::string words = got.headline + "\n" + got.detail;
        for (const FixLine& line : got.fix)
        {
            words += "\nfix: " + line.words;
        }
        EXPECT_NE(words.find(want.says), std::string::npos) << want.says;
        // The words a player reads: a headline of one short line, no fix on a
        // harmless line, and every line offered one that the plug-in applies.
        EXPECT_FALSE(got.headline.empty());
        // size() counts bytes, not columns, so a headline that quotes characters beyond ASCII uses
        // up the limit faster than it looks on the screen.
        EXPECT_LE(got.headline.size(), maxHeadlineLength);
        EXPECT_EQ(got.headline.find('\n'), std::string::npos);
        // These words are barred from the headline only; the detail may be more technical and name
        // bytes or an encoding. The first entry is a backslash and an x, as in an escaped byte,
        // and the search minds upper and lower case.
        for (const char* jargon : {"\\x", "NUL", "encoding", "single-precision"})
        {
            EXPECT_EQ(got.headline.find(jargon), std::string::npos) << jargon;
        }
        // Holds for the severity, not for the kind: a full-width digit in a number gets a line to
        // write instead, while a zero-width space inside a remark gets none, though both are
        // InvisibleCharacter.
        if (got.severity == Severity::Note)
        {
            EXPECT_TRUE(got.fix.empty() && got.suggestedLines.empty());
        }
        // Each non-empty part counts as 1, so the sum is the number of parts below the headline.
        // Detail, fix and suggested lines must not all three appear for one finding, which keeps
        // it short on the screen.
        EXPECT_LE(!got.detail.empty() + !got.fix.empty() + !got.suggestedLines.empty(), 2);
        for (const std::string& line : got.suggestedLines)
        {
            // Asks the line scanner itself whether the offered line would be taken. Applied means
            // only that it is read and used, not that the glide survives it: "Falling_Speed -1" is
            // offered as a line of its own and passes here, while a second finding says that it
            // breaks the glide.
            EXPECT_EQ(ScanSettingsLine(line).verdict, LineVerdict::Applied) << line;
        }
    }

    std::array<EffectiveSetting, 4> expected;
    const GlideSettings defaults;
    // The defaults are taken from GlideSettings rather than written out, so a changed default
    // needs no edit here. The order of these four entries must be that of the SettingKey values,
    // as the loop below indexes by key.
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
        SCOPED_TRACE(std::string(settingKeyNames[key]));
        EXPECT_EQ(Bits(report->effective[key].value), Bits(expected[key].value));
        // Catches what the value alone cannot show: a file that sets a number equal to the
        // default, or the same number twice, must still name the line that counts.
        EXPECT_EQ(report->effective[key].line, expected[key].line);
    }
    // Only the file is filled in and the other members of Report keep their initial values, so the
    // exit status here follows from the file's findings alone.
    EXPECT_EQ(VerdictOf(Report{.file = *report}).exitStatus, c.exitStatus);

    // The plug-in's own reader ends up with exactly the values reported.
    GlideSettings read;
    // read starts out with the defaults, so a setting that the file does not set, or sets in a way
    // the reader refuses, is expected to keep its default. The reader must also return true for
    // files it can use nothing of, such as the empty one and the UTF-16 ones.
    ASSERT_TRUE(ReadGlideSettingsFile(path.c_str(), read));
    // The report's values were compared with the table above, so agreement here ties all three
    // together. If only these four lines fail, the checker and the plug-in have drifted apart in
    // how they read a file, and the table sides with the checker.
    const GlideSettings reported = report->EffectiveSettings();
    EXPECT_EQ(Bits(read.Forward_Speed), Bits(reported.Forward_Speed));
    EXPECT_EQ(Bits(read.Falling_Speed), Bits(reported.Falling_Speed));
    EXPECT_EQ(Bits(read.LiftUp_Speed), Bits(reported.LiftUp_Speed));
    EXPECT_EQ(Bits(read.LiftDown_Speed), Bits(reported.LiftDown_Speed));
}

// A row's full test name is the prefix, the suite, the test and the row's name, for example
// Files/CheckReportTable.FindingsValuesAndExitStatus/EmptyFile, which is what a test filter needs
// to run one row alone.
INSTANTIATE_TEST_SUITE_P(Files, CheckReportTable, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Which bytes are no settings file at all, and which are 16-bit text that
// Notepad can save again as ANSI: zero bytes alone make no Unicode text.
TEST(SettingsFileBytes, AreTextUnicodeTextOrNoTextAtAll)
{
    // The three outcomes exclude each other. They are told apart by two things in the report:
    // noText set means NoText, a lone SixteenBitEncoding finding means Unicode, and neither of
    // them means Text.
    enum class Is
    {
        Text,
        Unicode,
        NoText
    };
    // The start of a Skyrim plug-in file: a record header and a subrecord,
    // zero bytes in plenty but no UTF-16 text.
    const std::string esp("TES4\x2C\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                          "HEDR\x0C\x00\x9A\x99\xD9\x3F\x02\x00\x00\x00\x00\x08\x00\x00"
                          "CNAM\x05\x00mod\x00\x00MAST\x0E\x00Skyrim.esm\x00\x00\x00\x00",
                          70);
    // The rows come in near pairs, so that a rule which looks at zero bytes alone fails one of
    // them. The unpaired surrogate shows it best: the bytes 00 D8 are the unit D800 in
    // little-endian order, which must be followed by a low surrogate, but the next unit is 0046,
    // the "F" of the second line. One such unit makes the whole file no text, though the rest is
    // well-formed UTF-16.
    const struct
    {
        const char* name;
        std::string bytes;
        Is is;
    } rows[] = {
        {"a program file", NotText(), Is::NoText},
        {"a program file with a NUL tail", NotText() + "\r\n" + std::string(10, '\0'), Is::NoText},
        {"a Skyrim plug-in file", esp, Is::NoText},
        {"UTF-16 with an unpaired surrogate",
         Utf16("Forward_Speed 2\n", false, false) + std::string("\x00\xD8", 2) +
             Utf16("Falling_Speed 3\n", false, false),
         Is::NoText},
        {"one UTF-16 line as Notepad saves it", Utf16("Forward_Speed 8", false, false),
         Is::Unicode},
        {"UTF-16 lines", Utf16("Forward_Speed 2\r\nFalling_Speed 3\r\n", true, false), Is::Unicode},
        {"text with a NUL tail", "Forward_Speed 6\n" + std::string(64, '\0'), Is::Text},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Checks the bytes in memory, with no file written, so this test needs no fixture and no
        // folder.
        const SettingsFileCheck report = CheckSettingsBytes(row.bytes);
        // Tested in both directions: noText must be set for the NoText rows and must stay unset
        // for the others, so a checker that calls too much "no text" fails as well.
        EXPECT_EQ(report.noText, row.is == Is::NoText);
        // The encoding must be the only finding, because remarks on single lines would be noise in
        // a file that is not read as text. The size is tested first, since front() on an empty
        // vector is undefined.
        const bool unicode =
            report.findings.size() == 1 && report.findings.front().kind == Kind::SixteenBitEncoding;
        EXPECT_EQ(unicode, row.is == Is::Unicode);
    }
}

using CheckReportFile = SettingsFileTest;

// Checks how the bytes are split into lines, which the numbers in all findings rest on. The sample
// has a Windows line ending, an empty line and a last line without a line feed, and must give four
// lines: the carriage return before a line feed is dropped, the empty line still counts, and
// "last" is not lost.
TEST_F(CheckReportFile, EveryLineIsKeptAsRead)
{
    const std::string path = WriteFile("Forward_Speed 2\r\nfoo\r\n\nlast").string();
    std::string error;
    const std::optional<SettingsFileCheck> report = ReadSettingsFile(path, error);
    ASSERT_TRUE(report.has_value()) << error;
    // Holds views, not copies, so the characters they point at must live until the comparison
    // below; report is declared earlier and outlives this vector.
    std::vector<std::string_view> lines;
    // Line takes numbers from 1, as the findings give them, so the loop runs up to and including
    // LineCount.
    for (std::size_t line = 1; line <= report->LineCount(); ++line)
    {
        lines.push_back(report->Line(line));
    }
    // The whole list is compared at once, so a missing, extra or swapped line fails just as a
    // wrong text does.
    EXPECT_EQ(lines, (std::vector<std::string_view>{"Forward_Speed 2", "foo", "", "last"}));
}

// A path that cannot be read must give an empty result and an error text with the path in it, not
// an empty report, which would look like an empty file and its verdict that the defaults are used.
TEST_F(CheckReportFile, MissingFileAndFolderAreErrorsNamingThePath)
{
    std::string error;
    // The folder is the fixture's and the file is never written there, so the name is sure to be
    // missing without relying on the machine's own files.
    const std::string missing = (folder / "no-such-file.cfg").string();
    EXPECT_FALSE(ReadSettingsFile(missing, error).has_value());
    EXPECT_NE(error.find("cannot open '" + missing + "'"), std::string::npos) << error;

    // A folder gets a message of its own because opening one does not fail everywhere: on some
    // systems the open succeeds and only the reading fails. The error string still holds the text
    // from the first call, but that one has no "is a folder" in it, so it cannot satisfy the check
    // below.
    EXPECT_FALSE(ReadSettingsFile(folder.string(), error).has_value());
    EXPECT_NE(error.find("'" + folder.string() + "' is a folder"), std::string::npos) << error;
}

} // namespace
