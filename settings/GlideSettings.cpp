#include "GlideSettings.h"

GlideSettings glideSettings;
