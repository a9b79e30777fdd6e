#pragma once
// OpenGL 3.3 core entry points, linked directly (Mesa exports them; no loader).
// Only backend .cpp files include this.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
