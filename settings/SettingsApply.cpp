/*
 * Stores a scanned line's value in the field its key selects; a line with any verdict but Applied
 * leaves the field's earlier value standing.
 */
#include "settings/SettingsApply.h"

float& SettingOf(GlideSettings& settings, SettingKey key) noexcept
{
    switch (key)
    {
    case SettingKey::Falling_Speed:
        return settings.Falling_Speed;
    case SettingKey::LiftUp_Speed:
        return settings.LiftUp_Speed;
    case SettingKey::LiftDown_Speed:
        return settings.LiftDown_Speed;
    // Shares the return after the switch, which gives every path a field.
    case SettingKey::Forward_Speed:
        break;
    }
    return settings.Forward_Speed;
}

void ApplySettingsLine(const ScannedLine& scanned, GlideSettings& settings) noexcept
{
    if (scanned.verdict == LineVerdict::Applied)
    {
        SettingOf(settings, scanned.key) = scanned.value;
    }
}
