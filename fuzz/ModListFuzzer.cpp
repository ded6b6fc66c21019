#include "checker/install/ModOrganizer.h"
#include "checker/text/TextHelpers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Reads each input as a profile's modlist.txt. Every entry is a name of one
// line, never empty, never with blanks at its ends, its marks taken off, and
// the names together no longer than the list.

namespace
{

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "modlist.txt fault: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view list(reinterpret_cast<const char*>(data), size);
    std::size_t total = 0;
    for (const ModListEntry& entry : ReadModList(list))
    {
        if (entry.name.empty() || Trimmed(entry.name) != entry.name)
        {
            Fail("a name is empty or has blanks at an end");
        }
        if (entry.name.find('\n') != std::string::npos)
        {
            Fail("a name holds a line end");
        }
        total += entry.name.size();
    }
    if (total > list.size())
    {
        Fail("the names are longer than the list");
    }
    return 0;
}
