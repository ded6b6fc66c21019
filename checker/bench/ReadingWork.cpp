#include "checker/bench/ReadingShapes.h"
#include "checker/settingsfile/SettingsFileCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Judges one shape of settings file of a given size and nothing else worth
// counting, for an instruction counter that collects only inside
// JudgeForCount (checker/bench/count-reading-work.sh):
//
//   vantrel_cfg_reading_work SHAPE BYTES

// Kept out of line so that the counter finds it by name.
[[gnu::noinline]] std::size_t JudgeForCount(std::string bytes)
{
    const SettingsFileCheck report = CheckSettingsBytes(std::move(bytes));
    return report.findings.size();
}

int main(int argc, char** argv)
{
    const ReadingShape* chosen = nullptr;
    for (const ReadingShape& shape : readingShapes)
    {
        if (argc == 3 && shape.name == std::string_view(argv[1]))
        {
            chosen = &shape;
        }
    }
    char* end = nullptr;
    const unsigned long long size = argc == 3 ? std::strtoull(argv[2], &end, 10) : 0;
    if (chosen == nullptr || end == argv[2] || *end != '\0')
    {
        std::fprintf(stderr, "usage: vantrel_cfg_reading_work SHAPE BYTES\nSHAPE is one of:");
        for (const ReadingShape& shape : readingShapes)
        {
            std::fprintf(stderr, " %.*s", static_cast<int>(shape.name.size()), shape.name.data());
        }
        std::fprintf(stderr, "\n");
        return 2;
    }
    const std::size_t findings = JudgeForCount(ShapeBytes(*chosen, size));
    std::printf("%s: %llu bytes, %zu findings\n", argv[1], size, findings);
    return 0;
}
