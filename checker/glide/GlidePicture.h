#pragma once

#include "checker/glide/GlideFlight.h"

#include <string>

// A picture of the player's glide beside the defaults', as SVG text:
// altitude against horizontal distance, each curve labelled, the phases
// marked on the player's, and a legend with both sets of settings (one curve
// when they are the same). breakage says in a player's words why the
// player's settings break the glide, for a warning under the title; empty
// when they do not. findings sums up, in one line, what the settings file
// holds that is not applied as written, for a red line too, so that a
// picture of the defaults never hides a file that sets nothing; empty when
// there is nothing of that.
std::string GlidePictureSvg(const Flight& player, const Flight& defaults,
                            const std::string& breakage, const std::string& findings);
