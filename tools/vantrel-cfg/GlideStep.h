#pragma once

#include "glide/PlainGame.h"
#include "settings/GlideSettings.h"

#include <cstdint>

// One call of the plug-in's own glide step, gate open, with these settings,
// over plain objects instead of the game's memory.
std::uint32_t RunGlideStep(const GlideSettings& settings, PlainGame& game,
                           PlainGame::Objects& objects);
