#pragma once

#include "gameworld/StandardFall.h"
#include "settings/GlideSettings.h"
#include "standin/GameObjects.h"

// The worked example the stand-in's tests step the game through (the standard
// fall, in the stand-in's own vector types), and what the
// glide makes of it with the default speeds, which the plug-in uses when no
// settings file names a key. Worked out from the defaults' one definition, so
// a default changed there changes what these tests expect.
inline constexpr GameVector3 exampleVelocity{standardFallVelocity.x, standardFallVelocity.y,
                                             standardFallVelocity.z};
inline constexpr GameVector2 exampleMovement{standardFallMovement.x, standardFallMovement.y};

inline constexpr GlideSettings defaultSpeeds{};
inline constexpr GameVector2 glidedMovement{exampleMovement.x * defaultSpeeds.Forward_Speed,
                                            exampleMovement.y* defaultSpeeds.Forward_Speed};
// The vertical velocity the game's method sees in each band: plain glide,
// lift-up and lift-down.
inline constexpr float plainDescent = exampleVelocity.z / defaultSpeeds.Falling_Speed;
inline constexpr float liftedUp = defaultSpeeds.LiftUp_Speed + plainDescent;
inline constexpr float liftedDown = plainDescent - defaultSpeeds.LiftDown_Speed;
