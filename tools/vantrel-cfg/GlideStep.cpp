#include "tools/vantrel-cfg/GlideStep.h"

#include "glide/GlidePhysics.h"

std::uint32_t RunGlideStep(const GlideSettings& settings, PlainGame& game,
                           PlainGame::Objects& objects)
{
    // The glide step reads the plug-in's own settings and gate; in this
    // process they are ours to set, and they are put back afterwards.
    const GlideSettings savedSettings = glideSettings;
    const bool savedGate = glideEnabled.load();
    glideSettings = settings;
    glideEnabled.store(true);
    const std::uint32_t result = GlidePhysicsStep(game, &objects, &objects);
    glideSettings = savedSettings;
    glideEnabled.store(savedGate);
    return result;
}
