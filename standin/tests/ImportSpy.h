#pragma once

#include <cstdint>
#include <vector>

// Watches what a loaded module does to memory: its imports of the memory
// services a detour needs are pointed at recorders that note each call and
// then do what was asked. This is how a test sees in which order the
// plug-in patches the game.
struct MemoryServiceCall
{
    const char* service;
    std::uint32_t address;
    std::uint32_t length;
    // The first bytes of both game methods at the moment of the call.
    std::uint8_t physicsFirstByte;
    std::uint8_t stateFirstByte;
};

// Returns how many imports now go through a recorder.
int SpyOnMemoryServices(void* module);

const std::vector<MemoryServiceCall>& MemoryServiceCalls();

// The index of the first recorded call whose range meets [address,
// address + length), or -1.
int FirstCallTouching(std::uint32_t address, std::uint32_t length);
