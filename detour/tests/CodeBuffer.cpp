/*
 * Puts code bytes into two pages that are writable only while bytes go in. The constructor fills,
 * copies and then protects; Overwrite lifts the protection for its copy and sets it again.
 */
#include "detour/tests/CodeBuffer.h"

#include "detour/CodeBytes.h"
#include "testing/TestMemory.h"

#include <cstring>
#include <stdexcept>

CodeBuffer::CodeBuffer(const std::vector<std::uint8_t>& bytes, std::size_t offset)
    : pages(AllocateTestPages(pageCount)), code(static_cast<std::uint8_t*>(pages) + offset)
{
    const std::size_t size = pageCount * TestPageSize();
    if (offset + bytes.size() > size)
    {
        throw std::invalid_argument("code does not fit in the buffer");
    }
    // The fill comes before the copy, so a run off the end of the code traps on int3.
    std::memset(pages, int3Filler, size);
    std::memcpy(code, bytes.data(), bytes.size());
    MakeTestPagesExecutable(pages, pageCount);
}

CodeBuffer::~CodeBuffer()
{
    FreeTestPages(pages, pageCount);
}

std::vector<std::uint8_t> CodeBuffer::Bytes(std::size_t count) const
{
    return {code, code + count};
}

void CodeBuffer::Overwrite(std::size_t offset, const std::vector<std::uint8_t>& bytes)
{
    MakeTestPagesReadWrite(pages, pageCount);
    std::memcpy(code + offset, bytes.data(), bytes.size());
    MakeTestPagesExecutable(pages, pageCount);
}
