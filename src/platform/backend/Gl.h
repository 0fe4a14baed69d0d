#pragma once

// The one header the backend includes OpenGL ES 3.0 through.
#include <GLES3/gl3.h>
