#include "settings/SettingsReader.h"

#include "settings/LineSplitter.h"
#include "settings/MallocMemory.h"

#include <algorithm>
#include <ios>
#include <streambuf>

namespace
{

// Takes bytes straight from the stream's buffer, so that the bytes delivered
// before a failing read are kept, and sets the stream's state as its own
// reads would: end of file at the end, bad after an exception from the
// buffer. An exception that the stream's mask asks for counts as a failure.
class StreamSource
{
  public:
    explicit StreamSource(std::istream& in) noexcept : in(in) {}

    SourceRead Read(char* into, std::size_t capacity) noexcept
    {
        std::size_t size = 0;
        try
        {
            if (!in)
            {
                return {0, in.bad()};
            }
            std::streambuf& buffer = *in.rdbuf();
            while (size < capacity)
            {
                // in_avail may count bytes a file still holds beyond the
                // buffer; should they not come, the byte-wise read below
                // finds the end.
                const std::streamsize buffered = buffer.in_avail();
                if (buffered > 0)
                {
                    const auto wanted =
                        std::min(static_cast<std::size_t>(buffered), capacity - size);
                    const std::streamsize got =
                        buffer.sgetn(into + size, static_cast<std::streamsize>(wanted));
                    if (got > 0)
                    {
                        size += static_cast<std::size_t>(got);
                        continue;
                    }
                }
                const std::streambuf::int_type next = buffer.sbumpc();
                if (std::streambuf::traits_type::eq_int_type(next,
                                                             std::streambuf::traits_type::eof()))
                {
                    in.setstate(std::ios::eofbit);
                    break;
                }
                into[size++] = std::streambuf::traits_type::to_char_type(next);
            }
            return {size, false};
        }
        catch (...)
        {
            MarkBad();
            return {size, true};
        }
    }

  private:
    void MarkBad() noexcept
    {
        try
        {
            in.setstate(std::ios::badbit);
        }
        catch (...)
        {
            // The mask asked for this exception; the failure is reported
            // through the result instead.
        }
    }

    std::istream& in;
};

} // namespace

bool ForEachSettingsLine(std::istream& in, const SettingsLineVisitor& visit) noexcept
{
    StreamSource source(in);
    MallocMemory memory;
    return SplitSettingsLines(
        source, memory,
        [&visit](std::size_t lineNumber, std::string_view line, const ScannedLine& scanned)
        {
            try
            {
                visit(lineNumber, line, scanned);
                return true;
            }
            catch (...)
            {
                // A visitor that throws (out of memory for its own copy, say)
                // ends the reading; what it saw so far stays seen.
                return false;
            }
        });
}
