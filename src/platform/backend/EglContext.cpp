/*
 * Creates and destroys OpenGL ES contexts that need no window or surface. Create checks for the
 * surfaceless platform, initialises its display, makes a context and leaves it current on the
 * calling thread. A count of live contexts tells a failing Create whether the shared display is
 * still in use. The destructor undoes the context but leaves the display initialised.
 */
#include "platform/backend/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "platform/backend/Gl.h"

namespace th {

namespace {

std::string EglErrorText(const char* what) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " (EGL error 0x%04X)", static_cast<unsigned>(eglGetError()));
    return std::string(what) + buf;
}

// A match must be bounded by spaces or the ends of the list, because one extension name can be the
// start of a longer one. A null list counts as empty.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// Every context shares the one surfaceless display.
int g_liveContexts = 0;

}  // namespace

std::unique_ptr<EglContext> EglContext::Create(std::string& error) {
    // Without a display, the query lists the client extensions, which must be known before a
    // platform display can be asked for.
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless missing)";
        return nullptr;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "eglGetPlatformDisplayEXT is not available";
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = EglErrorText("no surfaceless EGL display");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = EglErrorText("eglInitialize failed");
        return nullptr;
    }
    // The error text is built first, since eglTerminate would replace the code that eglGetError
    // reports. Terminating is held back while another context lives on the same display.
    auto fail = [&](const char* what) {
        error = EglErrorText(what);
        if (g_liveContexts == 0) eglTerminate(display);
        return nullptr;
    };
    if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
        return fail("EGL display cannot make a context current without a surface");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("OpenGL ES is not available through EGL");
    const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
    if (context == EGL_NO_CONTEXT) return fail("cannot create an OpenGL ES 3.0 context");
    std::unique_ptr<EglContext> out(new EglContext());
    // Counted before MakeCurrent can fail, because the destructor that runs on that path counts
    // down.
    ++g_liveContexts;
    out->display_ = display;
    out->context_ = context;
    if (!out->MakeCurrent()) {
        error = EglErrorText("cannot make the context current");
        return nullptr;  // the destructor releases display and context
    }
    // glGetString needs a current context, so this has to follow MakeCurrent.
    const GLubyte* name = glGetString(GL_RENDERER);
    out->renderer_ = name ? reinterpret_cast<const char*>(name) : "unknown";
    return out;
}

bool EglContext::MakeCurrent() {
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

EglContext::~EglContext() {
    if (!display_) return;
    // A context still current would only be marked for deletion, so it is unbound first.
    if (eglGetCurrentContext() == context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    // The display stays initialized for the life of the process: terminating it would unload the
    // driver, and a later context (tests make several) would load it again.
    --g_liveContexts;
    eglReleaseThread();
}

}  // namespace th
