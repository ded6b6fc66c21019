#include "standin/GameImage.h"

#include "glide/GameMemory.h"
#include "plugin/HookTargets.h"

#include <cstdio>

namespace
{
// Zero-initialised, so it costs nothing in the file and lands in .bss right
// after the program's own sections.
alignas(4096) std::byte gameImage[GameImage::size];

struct FixedAddress
{
    const char* what;
    std::uint32_t address;
    std::uint32_t length;
};

// The code ranges are generous: each method's full body goes there.
constexpr FixedAddress fixedAddresses[] = {
    {"state method", HookTargets::stateMethodAddress, 0x100},
    {"physics method", HookTargets::physicsMethodAddress, 0x100},
    {"mode value", GameMemory::modeValueAddress, sizeof(float)},
};
} // namespace

namespace GameImage
{
std::uint32_t Begin()
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(gameImage));
}

std::uint32_t End()
{
    return Begin() + size;
}

bool Covers(std::uint32_t address, std::uint32_t length)
{
    return address >= Begin() && address <= End() && length <= End() - address;
}

std::string CheckFixedAddresses()
{
    for (const FixedAddress& fixed : fixedAddresses)
    {
        if (!Covers(fixed.address, fixed.length))
        {
            char message[200];
            std::snprintf(message, sizeof message,
                          "the %s at 0x%08X lies outside the game image 0x%08X..0x%08X: "
                          "the program was not linked at image base 0x00400000 without "
                          "relocations, or its own sections grew too large",
                          fixed.what, fixed.address, Begin(), End());
            return message;
        }
    }
    return {};
}

std::byte* At(std::uint32_t address)
{
    return gameImage + (address - Begin());
}
} // namespace GameImage
