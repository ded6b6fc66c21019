#pragma once

#include "checker/text/NumberText.h"
#include "settings/GlideSettings.h"

#include <string>

// The default speeds as the checker's reports and pictures write them, worked
// out from their one definition so that a default changed there changes what
// these tests expect.
inline std::string DefaultText(float GlideSettings::*key)
{
    return NumberText(GlideSettings{}.*key);
}

// What the defaults make of the standard fall of -9 in each band, which the
// checker shows beside a value that breaks the glide.
inline float DefaultGlideFall()
{
    return -9.0f / GlideSettings{}.Falling_Speed;
}
inline float DefaultLiftUpFall()
{
    return GlideSettings{}.LiftUp_Speed + DefaultGlideFall();
}
inline float DefaultLiftDownFall()
{
    return DefaultGlideFall() - GlideSettings{}.LiftDown_Speed;
}
inline std::string DefaultsGive(float fall)
{
    return " (the defaults give " + PlayerNumberText(fall) + ")";
}

// "Forward_Speed 5.1, Falling_Speed 1.5, ..." for the defaults.
inline std::string DefaultsInOneLine()
{
    return "Forward_Speed " + DefaultText(&GlideSettings::Forward_Speed) + ", Falling_Speed " +
           DefaultText(&GlideSettings::Falling_Speed) + ", LiftUp_Speed " +
           DefaultText(&GlideSettings::LiftUp_Speed) + ", LiftDown_Speed " +
           DefaultText(&GlideSettings::LiftDown_Speed);
}

// A row of the report's table of settings for a key that keeps its default:
// the value in a column 12 wide, then "default".
inline std::string DefaultRow(const std::string& keyColumn, float GlideSettings::*key)
{
    std::string value = DefaultText(key);
    value.resize(12, ' ');
    return keyColumn + value + "default";
}
