#pragma once

#include "settings/GlideSettings.h"
#include "settings/LineScanner.h"

#include <string>
#include <string_view>
#include <vector>

// A second, separately written reading of the settings rules, used only to
// cross-check the plug-in's scanner and reader under fuzzing. It shares no
// code with settings/: the number is recognised by an explicit state machine
// (longest accepted prefix) and converted by glibc's strtof, which rounds
// correctly. The fuzzer holds the conversion against fast_float as well.

struct ReferenceLine
{
    bool used = false;
    SettingKey key = SettingKey::Forward_Speed;
    float value = 0.0f;
};

ReferenceLine ReferenceScanLine(std::string_view line);

// The lines the reader must hand to the scanner, in order: split at LF, a CR
// directly before that LF removed, a final line without LF kept, the empty
// remainder after a final LF dropped.
std::vector<std::string_view> ReferenceSplitLines(std::string_view file);

// The settings after reading the whole file over the defaults.
GlideSettings ReferenceReadSettings(std::string_view file);
