#include "GlideGate.h"

std::atomic<bool> glideEnabled{true};
