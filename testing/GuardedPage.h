#pragma once

#include <cstddef>
#include <cstdint>

// One read-write page between two inaccessible ones: code placed at either
// edge faults as soon as anything reads past that edge, so a decoder that
// reads one byte too many crashes its test or fuzzer instead of passing by
// luck. Throws std::runtime_error when the pages cannot be had.
class GuardedPage
{
  public:
    GuardedPage();
    ~GuardedPage();
    GuardedPage(const GuardedPage&) = delete;
    GuardedPage& operator=(const GuardedPage&) = delete;

    // The first byte of the page, right after the lower guard.
    std::uint8_t* Start() const { return page; }

    // Where n bytes end exactly at the upper guard.
    std::uint8_t* AtEnd(std::size_t n) const { return page + size - n; }

    // Copies the bytes to AtEnd(count) and returns where they are.
    const std::uint8_t* Place(const std::uint8_t* bytes, std::size_t count) const;

  private:
    std::size_t size = 0;
    std::uint8_t* page = nullptr;
};
