#pragma once

#include "settings/LineScanner.h"

#include <cstddef>
#include <cstring>
#include <string_view>

// The one line splitter of the settings file, shared by the plug-in (over the
// system's file API) and the tools (over a stream). It is a template over
// where the bytes come from and where a line is held, so that the plug-in
// needs neither the C++ runtime nor a heap of its own.
//
// Source: SourceRead Read(char* into, std::size_t capacity) noexcept
//     Fills up to capacity bytes. No bytes and no failure is the end of the
//     source; the bytes of a read that failed still count.
// Memory: char* Resize(char* block, std::size_t size) noexcept
//     A block of size bytes that starts with the bytes of block (null for a
//     new one); null when it cannot, and then block is still valid.
//         void Free(char* block) noexcept
// Visit: bool (std::size_t lineNumber, std::string_view line, const ScannedLine&)
//     Called for each line, numbered from 1; false stops the reading.

struct SourceRead
{
    std::size_t size = 0;
    bool failed = false;
};

namespace LineSplitterDetail
{

// A growing block holding the bytes read and not yet handed out: the lines
// from begin to end, of which those before scanned hold no line feed.
template <class Memory> class LineBuffer
{
  public:
    explicit LineBuffer(Memory& memory) noexcept : memory(memory) {}
    ~LineBuffer()
    {
        if (bytes != nullptr)
        {
            memory.Free(bytes);
        }
    }
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    // Moves the unfinished line to the front and makes room after it; false
    // when the line fills the block and no larger one can be had.
    bool MakeRoom() noexcept
    {
        if (begin > 0)
        {
            std::memmove(bytes, bytes + begin, end - begin);
            end -= begin;
            scanned -= begin;
            begin = 0;
        }
        if (end < capacity)
        {
            return true;
        }
        const std::size_t larger = capacity == 0 ? firstCapacity : capacity * 2;
        if (larger < capacity)
        {
            return false;
        }
        char* grown = memory.Resize(bytes, larger);
        if (grown == nullptr)
        {
            return false;
        }
        bytes = grown;
        capacity = larger;
        return true;
    }

    static constexpr std::size_t firstCapacity = 4096;

    Memory& memory;
    char* bytes = nullptr;
    std::size_t capacity = 0;
    std::size_t begin = 0;
    std::size_t scanned = 0;
    std::size_t end = 0;
};

// Visits every line that ends in the buffer; false when visit says stop.
template <class Memory, class Visit>
bool VisitEndedLines(LineBuffer<Memory>& buffer, std::size_t& lineNumber, Visit& visit) noexcept
{
    for (; buffer.scanned < buffer.end; ++buffer.scanned)
    {
        if (buffer.bytes[buffer.scanned] != '\n')
        {
            continue;
        }
        std::size_t length = buffer.scanned - buffer.begin;
        if (length > 0 && buffer.bytes[buffer.scanned - 1] == '\r')
        {
            --length;
        }
        const std::string_view line(buffer.bytes + buffer.begin, length);
        if (!visit(lineNumber++, line, ScanSettingsLine(line)))
        {
            return false;
        }
        buffer.begin = buffer.scanned + 1;
    }
    return true;
}

} // namespace LineSplitterDetail

// Splits what source holds into lines and scans each: a line ends at a line
// feed, which is not part of it, and a carriage return right before that line
// feed is dropped with it; any other carriage return stays in its line. A last
// line without a line feed is visited too, the empty remainder after a final
// line feed is not. A read error, or a line too long for memory, ends the
// reading: the lines completed before it count, the unfinished one is not
// visited, and the result is false. True when the source ended.
template <class Source, class Memory, class Visit>
bool SplitSettingsLines(Source& source, Memory& memory, Visit visit) noexcept
{
    LineSplitterDetail::LineBuffer<Memory> buffer(memory);
    std::size_t lineNumber = 1;
    for (;;)
    {
        if (!buffer.MakeRoom())
        {
            return false;
        }
        const SourceRead read =
            source.Read(buffer.bytes + buffer.end, buffer.capacity - buffer.end);
        buffer.end += read.size;
        if (!LineSplitterDetail::VisitEndedLines(buffer, lineNumber, visit) || read.failed)
        {
            return false;
        }
        if (read.size == 0)
        {
            if (buffer.begin < buffer.end)
            {
                const std::string_view line(buffer.bytes + buffer.begin, buffer.end - buffer.begin);
                visit(lineNumber, line, ScanSettingsLine(line));
            }
            return true;
        }
    }
}
