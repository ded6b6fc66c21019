#include "detour/tests/AddFunction.h"

const std::vector<std::uint8_t> addFunction = {
    0x55,             // push ebp
    0x8B, 0xEC,       // mov ebp, esp
    0x8B, 0x45, 0x08, // mov eax, [ebp+8]
    0x03, 0x45, 0x0C, // add eax, [ebp+12]
    0x5D,             // pop ebp
    0xC3,             // ret
};
