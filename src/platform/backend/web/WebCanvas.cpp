/*
 * Ties a page canvas to the engine: creation makes the WebGL2 context, sizes the drawing buffer
 * and then registers the event callbacks, which stay registered until destruction. The callbacks
 * get the canvas object back through their user pointer and pass mouse, wheel, touch and blur
 * events to its WindowInput, while page visibility goes straight to the engine. Update measures
 * the canvas again on each call, so that input and drawing keep using the same size.
 */
#include "platform/backend/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/InputInjector.h"
#include "platform/log/Debug.h"

namespace th {

namespace {

// Touch coordinates relative to the canvas, as 0..1 from its top-left.
void Normalized(const WebCanvas& canvas, const EmscriptenTouchPoint& t, float& nx, float& ny) {
    // The floor of 1 keeps the division finite when the canvas has no size on the page. A touch 90
    // across a canvas 360 wide gives 0.25.
    double w = 1.0, h = 1.0;
    emscripten_get_element_css_size(canvas.selector().c_str(), &w, &h);
    nx = static_cast<float>(static_cast<double>(t.targetX) / std::max(1.0, w));
    ny = static_cast<float>(static_cast<double>(t.targetY) / std::max(1.0, h));
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto& input = static_cast<WebCanvas*>(user)->input();
    const auto x = static_cast<float>(e->targetX), y = static_cast<float>(e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input.MouseMove(x, y);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
        // The page's buttons: 0 left, 1 middle, 2 right; the engine's: 0 left, 1 right, 2 middle.
        const int button = e->button == 1 ? 2 : e->button == 2 ? 1 : 0;
        input.MouseButton(button, type == EMSCRIPTEN_EVENT_MOUSEDOWN, x, y);
    }
    // Marks the event as consumed, so the browser's own default action for it does not run.
    return EM_TRUE;
}

// Page deltas grow downwards, hence the sign change: a deltaY of -200 becomes 2 notches up.
// Consuming the event also keeps ctrl + wheel from zooming the page.
EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* user) {
    auto& input = static_cast<WebCanvas*>(user)->input();
    // One notch is about 100 page pixels; the engine counts notches, up positive.
    const auto dy = static_cast<float>(-e->deltaY / 100.0);
    input.Wheel(0.0f, dy, e->mouse.ctrlKey, static_cast<float>(e->mouse.targetX),
                static_cast<float>(e->mouse.targetY), static_cast<uint32_t>(emscripten_get_now()));
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* canvas = static_cast<WebCanvas*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not change in this event; passing them on would
        // repeat a down or lift a finger still touching.
        if (!t.isChanged) continue;
        float nx = 0, ny = 0;
        Normalized(*canvas, t, nx, ny);
        // The last branch takes both touchend and touchcancel, so a touch the browser takes away
        // is released too.
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            canvas->input().FingerDown(t.identifier, nx, ny);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
            canvas->input().FingerMove(t.identifier, nx, ny);
        else
            canvas->input().FingerUp(t.identifier, nx, ny);
    }
    // Handled here: the browser makes no mouse events of its own from these touches.
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    Engine::SendApplicationPause(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebCanvas*>(user)->input().FocusLost();
    return EM_FALSE;
}

}  // namespace

std::unique_ptr<WebCanvas> WebCanvas::Create(const std::string& selector, std::string& error) {
    std::unique_ptr<WebCanvas> canvas(new WebCanvas());
    canvas->selector_ = selector;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;  // the renderer resolves its own multisampled target
    attributes.premultipliedAlpha = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &attributes);
    if (context <= 0) {
        error = "this browser gives the page no WebGL2 (" + std::to_string(context) + ")";
        return nullptr;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "the WebGL2 context cannot be made current";
        return nullptr;
    }
    canvas->context_ = static_cast<int>(context);
    // Sizes are set before any callback is registered, so the first event is already converted
    // with the real canvas size.
    canvas->Update();
    canvas->SetCallbacks(true);
    return canvas;
}

WebCanvas::~WebCanvas() {
    // The callbacks hold a raw pointer to this object, so they go first.
    SetCallbacks(false);
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebCanvas::SetCallbacks(bool on) {
    const char* target = selector_.c_str();
    void* user = on ? this : nullptr;
    emscripten_set_mousedown_callback(target, user, EM_TRUE, on ? OnMouse : nullptr);
    emscripten_set_mouseup_callback(target, user, EM_TRUE, on ? OnMouse : nullptr);
    emscripten_set_mousemove_callback(target, user, EM_TRUE, on ? OnMouse : nullptr);
    emscripten_set_wheel_callback(target, user, EM_TRUE, on ? OnWheel : nullptr);
    emscripten_set_touchstart_callback(target, user, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchmove_callback(target, user, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchend_callback(target, user, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchcancel_callback(target, user, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_visibilitychange_callback(user, EM_FALSE, on ? OnVisibility : nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, on ? OnBlur : nullptr);
}

void WebCanvas::Update() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(selector_.c_str(), &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    // A canvas of 360 by 640 at a ratio of 2.625 gets a 945 by 1680 buffer.
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    // Setting the size clears the drawing buffer, so it happens only on a change. The stored size
    // starts at 0 while w and h are at least 1, so the first call always takes this branch.
    if (w != drawableW_ || h != drawableH_) {
        emscripten_set_canvas_element_size(selector_.c_str(), w, h);
        drawableW_ = w;
        drawableH_ = h;
        frame_ = Letterbox::Fit(w, h);
        input_.SetFrame(frame_);
        Screen::SetResolution(frame_.width, frame_.height);
        Screen::SetDpi(96.0f * static_cast<float>(ratio));
    }
    // Outside the branch because the CSS size can change while the pixel size stays: 400 at ratio
    // 2 and 800 at ratio 1 both give 800.
    input_.SetSize(std::max(1, static_cast<int>(cssW)), std::max(1, static_cast<int>(cssH)), w, h);
    input_.Tick(static_cast<uint32_t>(emscripten_get_now()));
}

}  // namespace th
