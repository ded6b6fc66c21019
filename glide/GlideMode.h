#pragma once

// The mode value that the game keeps selects one of these bands. Every limit
// is exclusive, so 349 and 451 are outside the glide, 351 is plain glide and
// 449 is plain glide too.
namespace GlideBand
{
inline constexpr float glideLower = 349.0f;
inline constexpr float liftDownUpper = 351.0f;
inline constexpr float liftUpLower = 449.0f;
inline constexpr float glideUpper = 451.0f;
} // namespace GlideBand

struct GlideMode
{
    bool glide;
    bool liftUp;
    bool liftDown;
};

// A mode value that is not a number fails every lower test and so selects
// nothing. Past a lower test the value is a number, so "not at or above" the
// upper limit is the same as "below" it; written so, it lets the compiler
// compare the mode value with the limit in memory, without loading the limit
// first.
constexpr GlideMode GlideModeFor(float modeValue)
{
    using namespace GlideBand;
    return GlideMode{
        .glide = glideLower < modeValue && !(modeValue >= glideUpper),
        .liftUp = liftUpLower < modeValue && !(modeValue >= glideUpper),
        .liftDown = glideLower < modeValue && !(modeValue >= liftDownUpper),
    };
}
