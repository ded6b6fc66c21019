#pragma once

// The world of our stand-in games (the demo's, the benchmark's and the glide
// the settings checker draws): what the game does around the plug-in's glide
// step, which the plug-in itself never needs. Lengths are in game units, the
// game's own measure of distance, and time is in seconds.

// The pull on every body, in game units per second squared (z points up):
// about Earth's gravity at the game's scale of some 70 units to the metre.
inline constexpr float gameGravity = -700.0f;

// The time one call of the game's physics method covers.
inline constexpr float gameStepSeconds = 1.0f / 60.0f;
