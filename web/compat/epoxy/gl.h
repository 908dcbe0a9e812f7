// The game's GL calls, on the browser's WebGL 2 (OpenGL ES 3.0) instead of libepoxy.
#pragma once
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <cstring>
#include <emscripten/html5.h>

inline bool epoxy_has_gl_extension(const char* name) {
    return emscripten_webgl_get_current_context() &&
           emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), name);
}
inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
