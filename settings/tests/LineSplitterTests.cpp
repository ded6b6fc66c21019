// The line splitter over scripted sources and memory: how a file arrives in
// pieces, fails, or outgrows the memory must not change which lines are seen.
#include "settings/LineSplitter.h"
#include "settings/SettingsFile.h"
#include "testing/SettingsFileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace std::string_literals;

// Hands out content at most chunk bytes a read; the read that reaches
// failAt (if any) fails after delivering the bytes before it.
struct ScriptedSource
{
    SourceRead Read(char* into, std::size_t capacity) noexcept
    {
        const std::size_t limit = std::min(content.size(), failAt);
        const std::size_t size = std::min({chunk, capacity, limit - position});
        std::memcpy(into, content.data() + position, size);
        position += size;
        ++reads;
        return {size, position == failAt};
    }

    std::string content;
    std::size_t chunk = 4096;
    std::size_t failAt = std::string::npos;
    std::size_t position = 0;
    int reads = 0;
};

// The C heap, with a ceiling on the block size and a count of live blocks.
struct CountingMemory
{
    char* Resize(char* block, std::size_t size) noexcept
    {
        if (size > ceiling)
        {
            return nullptr;
        }
        char* resized = static_cast<char*>(std::realloc(block, size));
        if (resized != nullptr && block == nullptr)
        {
            ++live;
        }
        return resized;
    }
    void Free(char* block) noexcept
    {
        std::free(block);
        --live;
    }

    std::size_t ceiling = std::string::npos;
    int live = 0;
};

using Seen = std::pair<std::size_t, std::string>; // line number, line

struct Split
{
    bool reachedEnd = false;
    std::vector<Seen> lines;
};

Split SplitWith(ScriptedSource& source, CountingMemory& memory)
{
    Split split;
    split.reachedEnd =
        SplitSettingsLines(source, memory,
                           [&split](std::size_t number, std::string_view line, const ScannedLine&)
                           {
                               split.lines.push_back({number, std::string(line)});
                               return true;
                           });
    return split;
}

TEST(LineSplitter, PiecesOfAnySizeGiveTheSameLines)
{
    const std::string longLine(10000, 'K');
    const std::string content =
        "Forward_Speed 2\r\n\r\n\ra\rb\r\r\n"s + longLine + "\nx\0y\n"s + longLine + "\r\nlast\r";
    const std::vector<Seen> expected = {
        {1, "Forward_Speed 2"}, {2, ""},       {3, "\ra\rb\r"}, {4, longLine},
        {5, "x\0y"s},           {6, longLine}, {7, "last\r"},
    };
    for (const std::size_t chunk : {1u, 2u, 3u, 7u, 4095u, 4096u, 100000u})
    {
        SCOPED_TRACE(chunk);
        ScriptedSource source{content, chunk};
        CountingMemory memory;
        const Split split = SplitWith(source, memory);
        EXPECT_TRUE(split.reachedEnd);
        EXPECT_EQ(split.lines, expected);
        EXPECT_EQ(memory.live, 0);
    }
}

TEST(LineSplitter, ReadErrorKeepsTheLinesItCompleted)
{
    const std::string content =
        "Forward_Speed 2\nFalling_Speed 3\nLiftUp_Speed 4\nLiftDown_Speed 5";
    struct Case
    {
        std::size_t chunk;
        std::size_t failAt;
        std::size_t linesSeen;
    };
    // Failing in the middle of the third line, right after its line feed, and
    // on the read that brings the last line, which has no line feed.
    const Case cases[] = {
        {4096, 40, 2}, {5, 40, 2}, {4096, 47, 3}, {1, 47, 3}, {4096, content.size(), 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.chunk) + " " + std::to_string(c.failAt));
        ScriptedSource source{content, c.chunk, c.failAt};
        CountingMemory memory;
        const Split split = SplitWith(source, memory);
        EXPECT_FALSE(split.reachedEnd);
        EXPECT_EQ(split.lines.size(), c.linesSeen);
        EXPECT_EQ(memory.live, 0);
    }
}

TEST(LineSplitter, LineTooLongForMemoryEndsReadingLikeTheEnd)
{
    const std::string content =
        "Forward_Speed 2\n" + std::string(100000, ' ') + "Falling_Speed 3\nLiftUp_Speed 4\n";
    ScriptedSource source{content};
    CountingMemory memory{65536};
    GlideSettings settings;
    EXPECT_FALSE(ApplySettingsFrom(source, memory, settings));
    ExpectSettings(settings, {.Forward_Speed = 2.0f});
    EXPECT_EQ(memory.live, 0);

    // With room enough the same file reads to the end.
    ScriptedSource again{content};
    CountingMemory enough{262144};
    GlideSettings all;
    EXPECT_TRUE(ApplySettingsFrom(again, enough, all));
    ExpectSettings(all, {.Forward_Speed = 2.0f, .Falling_Speed = 3.0f, .LiftUp_Speed = 4.0f});
    EXPECT_EQ(enough.live, 0);
}

TEST(LineSplitter, NoMemoryAtAllReadsNothing)
{
    ScriptedSource source{"Forward_Speed 2\n"};
    CountingMemory memory{0};
    GlideSettings settings;
    EXPECT_FALSE(ApplySettingsFrom(source, memory, settings));
    ExpectSettings(settings, {});
    EXPECT_EQ(source.reads, 0);
}

TEST(LineSplitter, VisitorCanStopTheReading)
{
    ScriptedSource source{"a 1\nb 2\nc 3\n"};
    CountingMemory memory;
    int visits = 0;
    EXPECT_FALSE(SplitSettingsLines(source, memory,
                                    [&visits](std::size_t, std::string_view, const ScannedLine&)
                                    { return ++visits < 2; }));
    EXPECT_EQ(visits, 2);
    EXPECT_EQ(memory.live, 0);
}

} // namespace
