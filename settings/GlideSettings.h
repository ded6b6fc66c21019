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
