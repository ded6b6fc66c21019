#include "settings/DecimalNumber.h"

#include <array>
#include <bit>
#include <cstdint>

namespace
{

std::size_t DigitRunLength(std::string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && IsDecimalDigit(text[end]))
    {
        ++end;
    }
    return end - from;
}

// Every float and every halfway point between two neighbouring floats has at
// most 113 significant decimal digits. So the first keptDigits digits, plus
// one digit 1 standing for any non-zero digits after them, round exactly as
// the whole number does, however long it is.
constexpr int keptDigits = 200;

// Significant digits 0.d1d2d3... times 10^decimalExponent, below 10^39 and at
// least 10^-46 once the range checks are done.
constexpr std::int64_t maxDecimalExponent = 39;  // 10^38 < FLT_MAX < 10^39
constexpr std::int64_t minDecimalExponent = -45; // below 10^-46 is under half of 2^-149

// An exponent this large already decides the result: it only has to stay
// far from overflowing when the digit position is added.
constexpr std::int64_t exponentCap = 1'000'000'000;

// An unsigned integer of fixed capacity, little-endian 32-bit limbs, so that
// the conversion never allocates. The largest values it builds come from 201
// digits just above 10^-46: over 10^246 and shifted by about 216 bits, they
// take 28 limbs; 40 leave a wide margin.
class BigUnsigned
{
  public:
    static constexpr int capacity = 40;

    explicit BigUnsigned(std::uint32_t value = 0)
    {
        limbs[0] = value;
        size = value != 0 ? 1 : 0;
    }

    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (int i = 0; i < size; ++i)
        {
            const std::uint64_t product = std::uint64_t{limbs[i]} * factor + carry;
            limbs[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0 && size < capacity)
        {
            limbs[size++] = static_cast<std::uint32_t>(carry);
        }
    }

    void MultiplyByPowerOfTen(std::int64_t exponent)
    {
        for (; exponent >= 9; exponent -= 9)
        {
            MultiplyAdd(1'000'000'000u, 0);
        }
        for (; exponent > 0; --exponent)
        {
            MultiplyAdd(10u, 0);
        }
    }

    void ShiftLeft(int bits)
    {
        if (size == 0 || bits == 0)
        {
            return;
        }
        const int limbShift = bits / 32;
        const int bitShift = bits % 32;
        const int newSize = size + limbShift + 1 <= capacity ? size + limbShift + 1 : capacity;
        for (int i = newSize - 1; i >= 0; --i)
        {
            const int source = i - limbShift;
            std::uint32_t value = 0;
            if (source >= 0 && source < size)
            {
                value = limbs[source] << bitShift;
            }
            if (bitShift != 0 && source - 1 >= 0 && source - 1 < size)
            {
                value |= limbs[source - 1] >> (32 - bitShift);
            }
            limbs[i] = value;
        }
        size = newSize;
        Trim();
    }

    void ShiftRightOne()
    {
        for (int i = 0; i < size; ++i)
        {
            const std::uint32_t high = i + 1 < size ? limbs[i + 1] << 31 : 0;
            limbs[i] = (limbs[i] >> 1) | high;
        }
        Trim();
    }

    // Requires *this >= other.
    void Subtract(const BigUnsigned& other)
    {
        std::int64_t borrow = 0;
        for (int i = 0; i < size; ++i)
        {
            const std::int64_t otherLimb = i < other.size ? other.limbs[i] : 0;
            std::int64_t difference = std::int64_t{limbs[i]} - otherLimb - borrow;
            borrow = difference < 0 ? 1 : 0;
            difference += borrow << 32;
            limbs[i] = static_cast<std::uint32_t>(difference);
        }
        Trim();
    }

    int Compare(const BigUnsigned& other) const
    {
        if (size != other.size)
        {
            return size < other.size ? -1 : 1;
        }
        for (int i = size - 1; i >= 0; --i)
        {
            if (limbs[i] != other.limbs[i])
            {
                return limbs[i] < other.limbs[i] ? -1 : 1;
            }
        }
        return 0;
    }

    int BitLength() const
    {
        if (size == 0)
        {
            return 0;
        }
        return (size - 1) * 32 + std::bit_width(limbs[size - 1]);
    }

    bool IsZero() const { return size == 0; }

  private:
    void Trim()
    {
        while (size > 0 && limbs[size - 1] == 0)
        {
            --size;
        }
    }

    std::array<std::uint32_t, capacity> limbs{};
    int size = 0;
};

// The significant digits of a number and where its decimal point falls.
struct DecimalDigits
{
    std::array<char, keptDigits + 1> digits{};
    int count = 0;
    std::int64_t decimalExponent = 0; // value = 0.digits * 10^decimalExponent
    bool negative = false;
};

DecimalDigits SplitDecimal(std::string_view number)
{
    DecimalDigits split;
    std::size_t i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
    {
        split.negative = number[i] == '-';
        ++i;
    }
    bool inFraction = false;
    bool dropped = false;
    for (; i < number.size(); ++i)
    {
        const char c = number[i];
        if (c == '.')
        {
            inFraction = true;
            continue;
        }
        if (!IsDecimalDigit(c))
        {
            break;
        }
        if (split.count == 0 && c == '0')
        {
            if (inFraction)
            {
                --split.decimalExponent;
            }
            continue;
        }
        if (!inFraction)
        {
            ++split.decimalExponent;
        }
        if (split.count < keptDigits)
        {
            split.digits[split.count++] = c;
        }
        else if (c != '0')
        {
            dropped = true;
        }
    }
    if (dropped)
    {
        split.digits[split.count++] = '1';
    }
    if (i < number.size())
    {
        ++i; // the e or E
        bool negativeExponent = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
        {
            negativeExponent = number[i] == '-';
            ++i;
        }
        std::int64_t exponent = 0;
        for (; i < number.size() && IsDecimalDigit(number[i]); ++i)
        {
            exponent = exponent * 10 + (number[i] - '0');
            if (exponent > exponentCap)
            {
                exponent = exponentCap;
            }
        }
        split.decimalExponent += negativeExponent ? -exponent : exponent;
    }
    return split;
}

// The magnitude of a number of at most keptDigits + 1 significant digits
// and a decimal exponent within the range limits, rounded to a float.
std::uint32_t RoundToFloatBits(const DecimalDigits& split)
{
    BigUnsigned numerator;
    for (int i = 0; i < split.count; ++i)
    {
        numerator.MultiplyAdd(10u, static_cast<std::uint32_t>(split.digits[i] - '0'));
    }
    BigUnsigned denominator(1);
    const std::int64_t powerOfTen = split.decimalExponent - split.count;
    if (powerOfTen >= 0)
    {
        numerator.MultiplyByPowerOfTen(powerOfTen);
    }
    else
    {
        denominator.MultiplyByPowerOfTen(-powerOfTen);
    }

    // Scale by 2^shift so that the quotient has 62 or 63 bits: enough for
    // the 24 bits of a float, its rounding bit and plenty to spare.
    const int shift = 62 - (numerator.BitLength() - denominator.BitLength());
    if (shift > 0)
    {
        numerator.ShiftLeft(shift);
    }
    else
    {
        denominator.ShiftLeft(-shift);
    }
    std::uint64_t quotient = 0;
    BigUnsigned step = denominator;
    step.ShiftLeft(62);
    for (int bit = 62; bit >= 0; --bit)
    {
        if (numerator.Compare(step) >= 0)
        {
            numerator.Subtract(step);
            quotient |= std::uint64_t{1} << bit;
        }
        step.ShiftRightOne();
    }
    const bool sticky = !numerator.IsZero();

    // value = (quotient + a fraction, non-zero exactly when sticky) * 2^-shift
    const int quotientBits = std::bit_width(quotient);
    const int exponent = quotientBits - 1 - shift; // of the leading bit
    const int precision = exponent >= -126 ? 24 : exponent + 150;
    if (precision < 0)
    {
        return 0; // below 2^-150, half the smallest subnormal
    }
    const int dropBits = quotientBits - precision;
    std::uint64_t mantissa = quotient >> dropBits;
    const std::uint64_t remainder = quotient & ((std::uint64_t{1} << dropBits) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropBits - 1);
    if (remainder > half || (remainder == half && (sticky || (mantissa & 1) != 0)))
    {
        ++mantissa;
    }
    if (exponent < -126)
    {
        // A subnormal's bits are its mantissa; rounding up to 2^23 gives the
        // smallest normal number's bits, as it should.
        return static_cast<std::uint32_t>(mantissa);
    }
    // A mantissa rounded up to 2^24 carries into the exponent field.
    const std::int64_t bits = (std::int64_t{exponent + 127} << 23) +
                              static_cast<std::int64_t>(mantissa) - (std::int64_t{1} << 23);
    return bits >= 0x7F800000 ? 0x7F800000u : static_cast<std::uint32_t>(bits);
}

} // namespace

std::size_t DecimalNumberLength(std::string_view text) noexcept
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    {
        ++i;
    }
    const std::size_t integerDigits = DigitRunLength(text, i);
    i += integerDigits;
    std::size_t fractionDigits = 0;
    if (i < text.size() && text[i] == '.')
    {
        fractionDigits = DigitRunLength(text, i + 1);
        if (integerDigits > 0 || fractionDigits > 0)
        {
            i += 1 + fractionDigits;
        }
    }
    if (integerDigits == 0 && fractionDigits == 0)
    {
        return 0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        std::size_t exponentStart = i + 1;
        if (exponentStart < text.size() &&
            (text[exponentStart] == '+' || text[exponentStart] == '-'))
        {
            ++exponentStart;
        }
        const std::size_t exponentDigits = DigitRunLength(text, exponentStart);
        if (exponentDigits > 0)
        {
            i = exponentStart + exponentDigits;
        }
    }
    return i;
}

float DecimalToFloat(std::string_view number) noexcept
{
    const DecimalDigits split = SplitDecimal(number);
    std::uint32_t bits = 0;
    if (split.count == 0 || split.decimalExponent < minDecimalExponent)
    {
        bits = 0;
    }
    else if (split.decimalExponent > maxDecimalExponent)
    {
        bits = 0x7F800000u;
    }
    else
    {
        bits = RoundToFloatBits(split);
    }
    if (split.negative)
    {
        bits |= 0x80000000u;
    }
    return std::bit_cast<float>(bits);
}
