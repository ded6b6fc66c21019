#include "detour/decoder/X86Decoder.h"
#include <gtest/gtest.h>
TEST(X86Decoder, Placeholder)
{
    const std::uint8_t c[15] = {0x55};
    EXPECT_EQ(X86InstructionLength(c), 1u);
}
