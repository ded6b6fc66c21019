/*
 * Defines the gate, constant-initialised and so open before any constructor runs.
 */
#include "glide/GlideGate.h"

std::atomic<bool> glideEnabled{true};
