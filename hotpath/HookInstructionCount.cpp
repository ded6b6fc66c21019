#include "hotpath/HookCases.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

// Runs one physics call case a given number of times and nothing else worth
// counting, for an instruction counter that collects only inside
// HookCaseRunner::CallRepeatedly:
//
//   hook_instruction_count CASE CALLS
//
// CASE is one of direct, gate_closed, above_band, below_band, glide, lift_up,
// lift_down.

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: hook_instruction_count CASE CALLS\n");
        return 2;
    }
    const HookCase* chosen = nullptr;
    for (const HookCase& hookCase : allHookCases)
    {
        if (HookCaseName(hookCase) == std::string_view(argv[1]))
        {
            chosen = &hookCase;
        }
    }
    char* end = nullptr;
    const unsigned long long calls = std::strtoull(argv[2], &end, 10);
    if (chosen == nullptr || end == argv[2] || *end != '\0')
    {
        std::fprintf(stderr,
                     "hook_instruction_count: bad arguments '%s' '%s' (CASE is direct, "
                     "gate_closed, above_band, below_band, glide, lift_up or lift_down; "
                     "CALLS a whole number)\n",
                     argv[1], argv[2]);
        return 2;
    }

    HookCaseRunner runner;
    if (!runner.Prepare(*chosen))
    {
        return 1;
    }
    const std::uint32_t combined = runner.CallRepeatedly(calls);
    std::printf("%s: %llu calls, combined result %08x\n", argv[1], calls, combined);
    return 0;
}
