#include "checker/CheckReport.h"
#include "checker/bench/ReadingShapes.h"

#include <benchmark/benchmark.h>

#include <string>

// Time per byte of the checker over each shape of file, at sizes four times
// apart: a flat line of bytes per second is linear time. Nothing here is
// checked; count-reading-work.sh holds the linear growth.

namespace
{

void JudgeShape(benchmark::State& state, const ReadingShape& shape)
{
    const std::string bytes = ShapeBytes(shape, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        const CheckReport report = CheckSettingsBytes(bytes);
        benchmark::DoNotOptimize(report.findings.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
    state.SetComplexityN(state.range(0));
}

} // namespace

int main(int argc, char** argv)
{
    for (const ReadingShape& shape : readingShapes)
    {
        benchmark::RegisterBenchmark(std::string(shape.name).c_str(), JudgeShape, shape)
            ->RangeMultiplier(4)
            ->Range(16 << 10, 1 << 20)
            ->Complexity(benchmark::oN)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
