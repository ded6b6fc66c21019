/*
 * Reads a file block by block until it ends, fails or reaches the limit, keeping the bytes read
 * before a failure.
 */
#include "checker/system/FileBytes.h"

#include <array>
#include <cerrno>
#include <fstream>

FileBytes ReadFileBytes(const std::filesystem::path& file, std::size_t limit)
{
    FileBytes read;
    errno = 0;
    std::ifstream in(file, std::ios::in | std::ios::binary);
    if (!in.is_open())
    {
        read.failure = errno;
        return read;
    }
    std::array<char, 65536> block;
    while (read.bytes.size() < limit)
    {
        // Never asks past the limit: with a limit of 100000, the second block is 34464 bytes.
        const std::size_t wanted = std::min(block.size(), limit - read.bytes.size());
        in.read(block.data(), static_cast<std::streamsize>(wanted));
        const auto got = static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0));
        read.bytes.append(block.data(), got);
        if (got < wanted)
        {
            break;
        }
    }
    if (in.bad())
    {
        read.failure = errno;
    }
    else if (read.bytes.size() == limit && in.peek() != std::ifstream::traits_type::eof())
    {
        // A file of exactly limit bytes still counts as whole.
        read.whole = false;
    }
    return read;
}
