#pragma once

#include "settings/GlideSettings.h"
#include "settings/LineScanner.h"

// The field of settings that key names.
float& SettingOf(GlideSettings& settings, SettingKey key) noexcept;

// Stores an Applied line's value in the setting it names; any other line
// changes nothing.
void ApplySettingsLine(const ScannedLine& scanned, GlideSettings& settings) noexcept;
