#pragma once

#include "tools/vantrel-cfg/GlideFlight.h"

#include <string>

// A picture of two glides, the player's and the defaults', as SVG text:
// altitude against horizontal distance, each curve labelled, the phases
// marked on the player's, and a legend with both sets of settings. The same
// flights give the same bytes: every number is written with a fixed number
// of decimals.
std::string GlidePictureSvg(const Flight& player, const Flight& defaults);
