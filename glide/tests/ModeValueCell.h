#pragma once

// The game's mode value lives at a fixed address. A test program that runs the
// real hooks must own that address: this maps memory there (once) and returns
// the cell, or null when the address cannot be had.
float* ModeValueCell();
