#pragma once

#include "glide/GlideMode.h"
#include "glide/GlidePhysics.h"

// The fall that the tests, the benchmark and the checker step the glide
// through, and a mode value for each band: examples only, which the plug-in
// itself never needs. Written once here, so that the checker's help, its
// preview and its verdict, and every test that works an example out, speak of
// the same fall.

// A body falling and drifting, as the game hands it to the physics method.
inline constexpr Velocity standardFallVelocity{3.0f, -2.0f, -9.0f};
inline constexpr Movement standardFallMovement{1.0f, 0.5f};

// A mode value well inside each band, and one outside them all.
inline constexpr float glideSampleMode = 400.0f;
inline constexpr float liftUpSampleMode = 450.0f;
inline constexpr float liftDownSampleMode = 350.0f;
inline constexpr float noGlideSampleMode = 500.0f;

// Whether modeValue selects exactly the bands of want.
constexpr bool SelectsExactly(float modeValue, GlideMode want)
{
    const GlideMode got = GlideModeFor(modeValue);
    return got.glide == want.glide && got.liftUp == want.liftUp && got.liftDown == want.liftDown;
}

// A band's limit moved past its sample stops the build here.
static_assert(SelectsExactly(glideSampleMode, {.glide = true, .liftUp = false, .liftDown = false}));
static_assert(SelectsExactly(liftUpSampleMode, {.glide = true, .liftUp = true, .liftDown = false}));
static_assert(SelectsExactly(liftDownSampleMode,
                             {.glide = true, .liftUp = false, .liftDown = true}));
static_assert(SelectsExactly(noGlideSampleMode,
                             {.glide = false, .liftUp = false, .liftDown = false}));
