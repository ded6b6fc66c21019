#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Hand-written machine code on two pages of its own, executable and not
// writable, as a loaded module's code would be. The rest of the pages is
// int3. The code may start anywhere in the first page, so that a patch can be
// made to cross into the second.
class CodeBuffer
{
  public:
    explicit CodeBuffer(const std::vector<std::uint8_t>& code, std::size_t offset = 0);
    ~CodeBuffer();
    CodeBuffer(const CodeBuffer&) = delete;
    CodeBuffer& operator=(const CodeBuffer&) = delete;

    std::uint8_t* Code() const { return code; }
    std::vector<std::uint8_t> Bytes(std::size_t count = 32) const;

    // Writes bytes at offset from the code, as another hooking library
    // would: the pages writable for the write, executable again after it.
    void Overwrite(std::size_t offset, const std::vector<std::uint8_t>& bytes);

  private:
    static constexpr std::size_t pageCount = 2;
    void* pages;
    std::uint8_t* code;
};
