#include "testing/SettingsFileFixture.h"

#include "settings/DecimalNumber.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#if VANTREL_REFERENCE_CONVERSIONS
#include "settings/tests/ReferenceConversions.h"
#endif

namespace
{

struct ConversionCase
{
    std::string number;
    std::uint32_t bits;
};

std::uint32_t Bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// Halfway points between neighbouring floats, written out exactly.
const std::string halfAbove1 = "1.000000059604644775390625";    // 1 + 2^-24
const std::string halfAbove1Odd = "1.000000178813934326171875"; // 1 + 3 * 2^-24
const std::string halfSmallest =
    "7.00649232162408535461864791644958065640130970938257885878534141944895"
    "541342930300743319094181060791015625e-46"; // 2^-150
const std::string threeHalvesSmallest =
    "2.10194769648722560638559437493487419692039291281477365763560242583468"
    "6624028790902229957282543182373046875e-45"; // 3 * 2^-150
const std::string halfBelowNormal =
    "1.17549428075736429172788299103576651332285899275899042768296311842500"
    "30649651730385585324256680905818939208984375e-38"; // (2^24 - 1) * 2^-150
const std::string manyZeros(5000, '0');

// Each vector goes through the reader as a file of its own.
TEST_F(SettingsFileTest, DecimalTextRoundsOnceToTheNearestFloat)
{
    const ConversionCase cases[] = {
        {"5.1", 0x40A33333},
        {"0.1", 0x3DCCCCCD},
        {"-0.5", 0xBF000000},
        {"123456789012345678901234567890", 0x6FC77488},
        {"0000000000000000000000000000000012.5", 0x41480000},
        {"0." + manyZeros + "1e5001", 0x3F800000},
        {"1" + manyZeros + "e-5000", 0x3F800000},
        // Ties go to the even neighbour.
        {halfAbove1, 0x3F800000},
        {halfAbove1Odd, 0x3F800002},
        {"16777217", 0x4B800000},
        {"16777219", 0x4B800002},
        // Just off a halfway point: a conversion through double lands on the
        // halfway point itself and then rounds the tie the wrong way.
        {halfAbove1 + "0001", 0x3F800001},
        {"1.000000178813934326171874999", 0x3F800001},
        {"16777217.0000000000000000000001", 0x4B800001},
        {threeHalvesSmallest.substr(0, threeHalvesSmallest.size() - 5) + "4999e-45", 0x00000001},
        // Thousands of digits: only the very last one breaks the tie.
        {halfAbove1 + manyZeros, 0x3F800000},
        {halfAbove1 + manyZeros + "1", 0x3F800001},
        {"1.000000059604644775390624" + std::string(5000, '9'), 0x3F800000},
        {halfAbove1Odd + manyZeros + "1e0", 0x3F800002},
        {"1.000000178813934326171874" + std::string(5000, '9') + "e0", 0x3F800001},
        // Subnormals and the edge of the normal range.
        {"1.4e-45", 0x00000001},
        {"1e-45", 0x00000001},
        {"7e-46", 0x00000000},
        {"7.1e-46", 0x00000001},
        {halfSmallest, 0x00000000},
        {halfSmallest.substr(0, halfSmallest.size() - 4) + "000001e-46", 0x00000001},
        {threeHalvesSmallest, 0x00000002},
        {"1e-40", 0x000116C2},
        {"1.1754942e-38", 0x007FFFFF},
        {halfBelowNormal, 0x00800000},
        {"1.17549435e-38", 0x00800000},
        {"-1e-46", 0x80000000},
        // The largest float, and the numbers just below the point where
        // rounding reaches infinity.
        {"3.4028234663852886e38", 0x7F7FFFFF},
        {"3.4028235e38", 0x7F7FFFFF},
        {"3.4028235677973366e38", 0x7F7FFFFF},
        {"340282356779733661637539395458142568447", 0x7F7FFFFF},
        {"-340282356779733661637539395458142568447.999", 0xFF7FFFFF},
        // The longest digit strings at both ends of the range.
        {"340282356779733661637539395458142568447." + std::string(5000, '9'), 0x7F7FFFFF},
        {halfSmallest.substr(0, halfSmallest.size() - 4) + manyZeros + "e-46", 0x00000000},
        {halfSmallest.substr(0, halfSmallest.size() - 4) + manyZeros + "1e-46", 0x00000001},
        {"1." + manyZeros + "1e-46", 0x00000000},
    };
    for (const ConversionCase& c : cases)
    {
        SCOPED_TRACE(c.number.substr(0, 80));
        const VisitedLine scanned = VisitOne("Forward_Speed " + c.number + "\n");
        EXPECT_EQ(scanned.verdict, LineVerdict::Applied);
        EXPECT_EQ(scanned.number.size(), c.number.size());
        EXPECT_EQ(Bits(Read("Forward_Speed " + c.number + "\n").Forward_Speed), c.bits);
#if VANTREL_REFERENCE_CONVERSIONS
        ExpectReferencesGive(c.number, c.bits);
#endif
    }
}

std::string Scientific(double value, int precision)
{
    char text[256];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, precision);
    return std::string(text, result.ptr);
}

// Random pairs of neighbouring floats, from the smallest subnormal up: the
// double halfway between them is exact, and so is its decimal expansion at
// 120 digits. That text must round to the even neighbour, and the slightest
// step above or below it to the upper or lower neighbour.
TEST(DecimalToFloat, HalfwayPointsBetweenRandomNeighbours)
{
    std::mt19937 random(20261222);
    std::uniform_int_distribution<std::uint32_t> anyFinite(0, 0x7F7FFFFE);
    for (int i = 0; i < 3000; ++i)
    {
        const float lower = std::bit_cast<float>(anyFinite(random));
        const float upper = std::nextafter(lower, std::numeric_limits<float>::infinity());
        const float even = (Bits(lower) & 1) == 0 ? lower : upper;
        const double halfway = (double{lower} + double{upper}) / 2;
        const std::string text = Scientific(halfway, 120);
        const std::size_t e = text.find('e');
        ASSERT_EQ(text[e - 1], '0') << text << ": not every digit was written";
        const std::size_t lastDigit = text.find_last_not_of("0", e - 1);
        const std::string mantissa = text.substr(0, lastDigit + 1);
        const std::string exponent = text.substr(e);
        std::string below = mantissa;
        --below.back();
        below += "999999" + exponent;

        SCOPED_TRACE(text);
        EXPECT_EQ(Bits(DecimalToFloat(text)), Bits(even));
        EXPECT_EQ(Bits(DecimalToFloat(mantissa + "000001" + exponent)), Bits(upper));
        EXPECT_EQ(Bits(DecimalToFloat(below)), Bits(lower));
        EXPECT_EQ(Bits(DecimalToFloat("-" + text)), Bits(-even));
#if VANTREL_REFERENCE_CONVERSIONS
        ExpectReferencesGive(text, Bits(even));
        ExpectReferencesGive(mantissa + "000001" + exponent, Bits(upper));
        ExpectReferencesGive(below, Bits(lower));
#endif
    }
}

// The shortest text that names a float must read back as that float.
TEST(DecimalToFloat, ShortestTextOfRandomFloatsReadsBack)
{
    std::mt19937 random(1222);
    std::uniform_int_distribution<std::uint32_t> anyFinite(0, 0x7F7FFFFF);
    for (int i = 0; i < 3000; ++i)
    {
        const float value = std::bit_cast<float>(anyFinite(random));
        char text[64];
        const auto result = std::to_chars(text, text + sizeof text, value);
        const std::string shortest(text, result.ptr);
        EXPECT_EQ(Bits(DecimalToFloat(shortest)), Bits(value)) << shortest;
#if VANTREL_REFERENCE_CONVERSIONS
        ExpectReferencesGive(shortest, Bits(value));
#endif
    }
}

#if VANTREL_REFERENCE_CONVERSIONS
// Random decimals in the grammar's own forms, with signs, digit runs of many
// lengths (most under a few hundred, a few into the thousands) and exponents
// across the whole range of floats and beyond it: the converter must agree
// with both references on every one.
TEST(DecimalToFloat, AgreesWithBothReferencesOnRandomDecimals)
{
    std::mt19937 random(9);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-60, 50);
    std::geometric_distribution<std::size_t> digitCount(0.02);
    for (int i = 0; i < 20000; ++i)
    {
        std::string number = i % 3 == 0 ? "-" : i % 3 == 1 ? "+" : "";
        const std::size_t integerDigits = std::min<std::size_t>(digitCount(random), 5000);
        const std::size_t fractionDigits = std::min<std::size_t>(digitCount(random), 5000);
        for (std::size_t d = 0; d < integerDigits; ++d)
        {
            number += static_cast<char>('0' + digit(random));
        }
        number += '.';
        for (std::size_t d = 0; d < fractionDigits + (integerDigits == 0 ? 1 : 0); ++d)
        {
            number += static_cast<char>('0' + digit(random));
        }
        number += "e" + std::to_string(exponent(random) - static_cast<int>(integerDigits));
        SCOPED_TRACE(number.substr(0, 80));
        ExpectReferencesGive(number, Bits(DecimalToFloat(number)));
    }
}
#endif

} // namespace
