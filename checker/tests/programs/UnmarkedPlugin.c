/* A stand-in for a build of the plug-in from before the process mark: the two
   entry points SKSE looks up and the plug-in's own version resource, but not
   the mark's name. The checker reads its bytes only. */
#include <stdbool.h>

bool SKSEPlugin_Query(const void* skse, void* info)
{
    (void)skse;
    (void)info;
    return false;
}

bool SKSEPlugin_Load(const void* skse)
{
    (void)skse;
    return false;
}
