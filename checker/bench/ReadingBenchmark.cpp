#include "checker/bench/ReadingShapes.h"
#include "checker/settingsfile/SettingsFileCheck.h"
#include "testing/BenchmarkHarness.h"

#include <cstdio>
#include <string>
#include <vector>

// Time per byte of the checker over each shape of file, at sizes four times
// apart, timed in rounds by the project's harness. A shape read in linear
// time keeps its time per byte as it grows: the last column, the time per
// byte against that of the shape's smallest size, stays near 1. Nothing here
// is checked; count-reading-work.sh holds the linear growth.
//
//   vantrel_cfg_reading_benchmark [--rounds=N] [--calls=N] [--filter=TEXT] [--smoke]

namespace
{

constexpr int defaultRounds = 5;
constexpr std::size_t smallestSize = 16 << 10;
constexpr std::size_t largestSize = 1 << 20;

struct SizedShape
{
    std::string name;
    std::string bytes;
    std::size_t firstOfShape; // the index of the shape's smallest size
};

void PrintPerByteTable(const std::vector<SizedShape>& shapes,
                       const std::vector<BenchmarkTimes>& times)
{
    std::printf("%-34s %10s %12s %12s %10s\n", "shape/size", "calls", "median ms", "ns per byte",
                "vs first");
    // The time per byte of the smallest size shown of the shape at hand.
    double firstPerByte = 0.0;
    std::size_t shapeShown = shapes.size();
    for (const BenchmarkTimes& caseTimes : times)
    {
        std::size_t index = 0;
        while (shapes[index].name != caseTimes.name)
        {
            ++index;
        }
        const double median = Median(caseTimes.nanosecondsPerCall);
        const double perByte = median / static_cast<double>(shapes[index].bytes.size());
        if (shapes[index].firstOfShape != shapeShown)
        {
            shapeShown = shapes[index].firstOfShape;
            firstPerByte = perByte;
        }
        std::printf("%-34s %10llu %12.3f %12.3f %10.2f\n", caseTimes.name.c_str(),
                    static_cast<unsigned long long>(caseTimes.callsPerBatch), median / 1e6, perByte,
                    perByte / firstPerByte);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const BenchmarkOptions options =
        ReadBenchmarkOptions("vantrel_cfg_reading_benchmark", defaultRounds, argc, argv);

    std::vector<SizedShape> shapes;
    for (const ReadingShape& shape : readingShapes)
    {
        const std::size_t first = shapes.size();
        for (std::size_t size = smallestSize; size <= largestSize; size *= 4)
        {
            shapes.push_back({std::string(shape.name) + "/" + std::to_string(size),
                              ShapeBytes(shape, size), first});
        }
    }
    std::vector<BenchmarkCase> cases;
    for (const SizedShape& shape : shapes)
    {
        cases.push_back({shape.name, [] {},
                         [&shape](std::uint64_t n)
                         {
                             std::uint64_t findings = 0;
                             for (std::uint64_t i = 0; i < n; ++i)
                             {
                                 findings += CheckSettingsBytes(shape.bytes).findings.size();
                             }
                             return findings;
                         }});
    }
    PrintPerByteTable(shapes, RunBenchmarkRounds(cases, options));
    return 0;
}
