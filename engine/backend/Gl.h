#pragma once

// The one way into OpenGL for the renderer. On the desktop the entry points come through libepoxy, which
// resolves them from whatever context SDL made (desktop GL 3.3 core or GLES 3.0); in the browser they are
// WebGL2's, through emscripten's GLES3 headers. The renderer keeps to what GLES 3.0 has, so both compile
// the same code; what differs is asked of GlIsDesktop.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// Whether the current context is desktop OpenGL (shaders then say "#version 330 core", not "300 es").
inline bool GlIsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

}  // namespace engine
