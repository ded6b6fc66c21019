#pragma once

#include "settings/GlideSettings.h"
#include "standin/Scenario.h"

// The scenario's game with the glide applied by the glide model itself over
// plain objects, in this process: the oracle for what the real plug-in must
// make the game's own method see. The game's own physics is the stand-in's.
ScenarioGame ModelGame(const GlideSettings& settings);
