#pragma once

// The four speeds that shape a glide. The defaults are the values the
// plug-in uses when the settings file is missing or does not name a key; the
// field names are the keys of the settings file.
struct GlideSettings
{
    float Forward_Speed = 5.1f;  // multiplies the step's horizontal movement
    float Falling_Speed = 1.5f;  // divides the vertical velocity while descending
    float LiftUp_Speed = 10.0f;  // added to the vertical velocity in lift-up mode
    float LiftDown_Speed = 1.0f; // subtracted from the vertical velocity in lift-down mode
};

// The plug-in's one set of speeds: written once by LoadGlideSettings at
// start-up, before any hook exists, and only read afterwards.
extern GlideSettings glideSettings;

// The settings file as the host's plug-in folder is seen from the game's own
// folder, relative to the current directory. Its file name is the settings
// file's name wherever it is looked for.
inline constexpr const char* glideSettingsPath = "Data/SKSE/Plugins/Vantrel.cfg";

// Reads the plug-in's settings file over glideSettings (see
// ReadPluginSettingsFile). Silent: a missing or unreadable file leaves the
// defaults. Never throws.
void LoadGlideSettings() noexcept;
