/*
 * Opens an SDL2 window with an OpenGL ES context and turns SDL's events into engine input, screen
 * size and pause signals. Create works in a fixed order, video driver, GL library, window, then
 * context, and backs out with a reason when a step fails. PumpEvents drains SDL's queue through
 * HandleEvent, which passes pointer and key events to input_ after translating SDL's codes.
 * UpdateSize brings window, drawable, letterbox and Screen sizes into line, once at creation and
 * again on size events. Closing and screenshot requests are kept as flags for the caller to poll.
 */
#include "platform/backend/SdlWindow.h"

#include "platform/core/Engine.h"

#include <EGL/egl.h>
#include <SDL.h>

#include "platform/core/Screen.h"

namespace th {

namespace {

// Works on SDL's layout-dependent key codes, not on physical key positions. Keys without a match
// become KeyCode::None, which WindowInput::Key drops.
KeyCode MapKey(SDL_Keycode k) {
    // The three range mappings add an offset, so KeyCode must keep A to Z, Alpha0 to Alpha9 and F1
    // to F12 consecutive and ascending. SDLK_c, for instance, is two past SDLK_a and becomes
    // KeyCode::A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        // Android's back button arrives as this key, so it acts as Escape.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        default:
            return KeyCode::None;
    }
}

// SDL_GetError gives an empty string when no message was set, which would leave the reason after
// the colon blank.
std::string OrUnknown(const char* sdlError) {
    return sdlError && *sdlError ? sdlError : "SDL gave no reason";
}

// SDL numbers the buttons left 1, middle 2, right 3, while the engine's input wants left 0, right
// 1, middle 2. Extra buttons give -1, for which WindowInput::MouseButton still updates the pointer
// but sends no press.
int MouseButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// The comparison is by exact driver name. Null counts as virtual because SDL returns it when no
// video driver is initialised.
bool SdlWindow::IsVirtualVideoDriver(const char* driver) {
    if (!driver) return true;
    std::string name(driver);
    return name == "offscreen" || name == "dummy";
}

std::unique_ptr<SdlWindow> SdlWindow::Create(const Options& options, std::string& error) {
    // Real touches stay touches; the engine's input makes the first finger drive the mouse itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The reverse direction is off as well, or one mouse click would arrive both as a mouse button
    // and as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // GLES contexts through EGL on X11 too: many X servers (Xvfb, some drivers) offer no GLX visual
    // for OpenGL ES, and SDL then fails without saying why.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // SDL counts subsystem initialisations, so every failure after this point pairs it with one
    // SDL_QuitSubSystem using the same flags.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // With no display SDL settles for a driver that shows nothing; a window there is no window.
    if (IsVirtualVideoDriver(SDL_GetCurrentVideoDriver())) {
        error = std::string("no display to open a window on (SDL has only its \"") +
                SDL_GetCurrentVideoDriver() + "\" video driver; DISPLAY and WAYLAND_DISPLAY name no server)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Loaded explicitly so that closing the window does not unload it (see the destructor).
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("OpenGL ES library: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // SDL chooses the window's pixel format from these attributes, so they have to be set before
    // SDL_CreateWindow; setting them later would not change an existing window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws off-screen with its own depth, stencil and multisampling, then copies.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // With high DPI allowed, the drawable can hold more pixels than the window has units, which is
    // why UpdateSize asks for both sizes.
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        error = std::string("SDL window: ") + OrUnknown(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // The window already exists here, so it is destroyed before the video subsystem is
        // released.
        error = std::string("OpenGL ES 3.0 context: ") + OrUnknown(SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it. Once the two handles are
    // stored, the destructor is responsible for them.
    std::unique_ptr<SdlWindow> out(new SdlWindow());
    out->window_ = window;
    out->context_ = context;
    // The swap interval belongs to the current context, so the context is bound first. vsync_
    // becomes true only if the request succeeds and the interval also reads back as 1.
    SDL_GL_MakeCurrent(window, context);
    out->vsync_ = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
    // Runs before the window is handed out, so the caller finds drawable size, frame and Screen
    // already filled in.
    out->UpdateSize();
    return out;
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    // A failed query and a mode without a known rate (SDL reports 0) both end up as 0, so callers
    // have one value to test for.
    if (SDL_GetWindowDisplayMode(static_cast<SDL_Window*>(window_), &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

// Teardown runs in reverse: the context is unbound, then deleted, then EGL's per-thread state is
// released, and the window goes last because the context was made for it.
SdlWindow::~SdlWindow() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    eglReleaseThread();
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    // The GL library loaded in Create stays loaded, and SDL's video with it, until the process ends:
    // unloading terminates SDL's EGL display, and Mesa leaks a little on every termination.
}

// Works with two units: window units, in which SDL reports the mouse, and drawable pixels, in
// which the game is drawn. input_ needs both sizes and the frame to convert between them, so all
// are refreshed together; a stale one would shift every click.
void SdlWindow::UpdateSize() {
    auto* w = static_cast<SDL_Window*>(window_);
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(w, &windowW, &windowH);
    SDL_GL_GetDrawableSize(w, &drawableW_, &drawableH_);
    input_.SetSize(windowW, windowH, drawableW_, drawableH_);
    frame_ = Letterbox::Fit(drawableW_, drawableH_);
    input_.SetFrame(frame_);
    Screen::SetResolution(frame_.width, frame_.height);
    // Scales the usual 96 DPI by the pixel density: a 540-unit-wide window with a 1080-pixel
    // drawable gives 96 * 1080 / 540 = 192. The test avoids dividing by zero and then keeps the
    // earlier DPI.
    if (windowW > 0) Screen::SetDpi(96.0f * static_cast<float>(drawableW_) / static_cast<float>(windowW));
}

// Reading clears the flag, so several F12 presses between two calls yield one screenshot.
bool SdlWindow::TakeScreenshotRequest() {
    bool r = screenshot_;
    screenshot_ = false;
    return r;
}

// Takes a void pointer so that SdlWindow.h needs no SDL header; the argument must point to an
// SDL_Event.
void SdlWindow::HandleEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    switch (e.type) {
        case SDL_QUIT:
            open_ = false;
            break;
        case SDL_WINDOWEVENT:
            // One resize may raise both events. Running UpdateSize twice is harmless since it
            // recomputes everything from the current sizes.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateSize();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.FocusLost();
            // A minimised window is an app sent to the background: the engine's application pause
            // (saves, play periods, the ads SDK's app-state notifier), and back when restored.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                bool background = e.window.event == SDL_WINDOWEVENT_MINIMIZED;
                // Sends the pause only when the state changes. SDL also reports RESTORED when a
                // maximised window returns to normal size, and without this test that would send a
                // resume with no pause before it.
                if (background != background_) {
                    background_ = background;
                    Engine::SendApplicationPause(background);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            input_.MouseMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            input_.MouseButton(MouseButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                               static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            // The pointer position is read from SDL's mouse state, in window units like the motion
            // events, because a pinch made with the wheel needs a centre.
            SDL_GetMouseState(&mx, &my);
            input_.Wheel(e.wheel.preciseX, e.wheel.preciseY, (SDL_GetModState() & KMOD_CTRL) != 0,
                         static_cast<float>(mx), static_cast<float>(my), SDL_GetTicks());
            break;
        }
        case SDL_FINGERDOWN:
            input_.FingerDown(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERMOTION:
            input_.FingerMove(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERUP:
            input_.FingerUp(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes SDL repeat its key-down; only the first press and the release
            // are passed on.
            if (e.key.repeat) break;
            KeyCode code = MapKey(e.key.keysym.sym);
            input_.Key(code, e.type == SDL_KEYDOWN);
            // F12 has already gone to the game as an ordinary key; the flag is set in addition.
            if (code == KeyCode::F12 && e.type == SDL_KEYDOWN) screenshot_ = true;
            break;
        }
        default:
            break;
    }
}

bool SdlWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(&e);
    // Tick follows the queue so that wheel events just handled have renewed their time stamp
    // before the idle check, and both use SDL_GetTicks as the clock.
    input_.Tick(SDL_GetTicks());
    return open_;
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace th
