#pragma once

// A brush's record is part of the level save, which defines it.
#include "level/play/BrushManagerSaver.h"
