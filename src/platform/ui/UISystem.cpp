/*
 * Hooks canvas updates and input processing into the engine's frame.
 */
#include "platform/ui/UISystem.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace th {

void UISystem::EnsureInstalled() {
    static bool installed = false;
    if (installed) return;
    // Later calls return early, so the hooks are added once.
    installed = true;
    Engine::AddFrameHook(Engine::Phase::EarlyUpdate, &UISystem::EarlyUpdate, true);
    Engine::AddFrameHook(Engine::Phase::AfterLateUpdate, &UISystem::AfterLateUpdate, true);
}

void UISystem::EarlyUpdate() {
    Canvas::ForceUpdateCanvases();
    // Input is handled after the canvas update, and a disabled event system is skipped.
    if (EventSystem* es = EventSystem::current(); es && es->isActiveAndEnabled()) es->Process();
}

void UISystem::AfterLateUpdate() {
    Canvas::ForceUpdateCanvases();
}

}  // namespace th
