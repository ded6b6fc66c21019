#pragma once

#include "checker/report/TerminalStyle.h"
#include "glide/GlidePhysics.h"
#include "settings/GlideSettings.h"

#include <array>
#include <ostream>
#include <string>

// What one call of the game's physics method does with the glide in front of
// it, in each band, computed by the plug-in's own glide step.

struct BandStep
{
    const char* band;     // "glide", "lift-up", "lift-down" or "no glide"
    float modeValue;      // the game's mode value the step was run with
    Velocity velocity;    // after the step
    Movement movement;    // after the step
    bool changed = false; // anything differs from before the step
    // A descent in a glide band that the plug-in left as the game had it,
    // since the glide step would not have been finite.
    bool refused = false;
};

struct GlidePreview
{
    GlideSettings settings;
    Velocity velocity;             // before the step
    Movement movement;             // before the step
    std::array<BandStep, 4> steps; // glide, lift-up, lift-down, outside the glide
};

// "Forward_Speed 6, Falling_Speed 2, ...": the four settings in one
// line, as the preview and the picture of a glide show them.
std::string SettingsText(const GlideSettings& settings);

GlidePreview PreviewGlide(const GlideSettings& settings, Velocity velocity, Movement movement);

// source says where the settings came from (the file name).
void PrintPreview(std::ostream& out, const GlidePreview& preview, const std::string& source,
                  const TerminalStyle& style);
