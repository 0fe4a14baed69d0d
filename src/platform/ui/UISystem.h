#pragma once

namespace th {

// The UI library's frame hooks, installed once (persistent) when the first canvas, event system or
// layout controller is enabled:
// - EarlyUpdate: Canvas::ForceUpdateCanvases, then the current EventSystem processes input, so
//   widget callbacks run before the frame's Update.
// - AfterLateUpdate: Canvas::ForceUpdateCanvases again, so what is drawn reflects the frame's changes.
class UISystem {
public:
    static void EnsureInstalled();
    static void EarlyUpdate();
    static void AfterLateUpdate();
};

}  // namespace th
