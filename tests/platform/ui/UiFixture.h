/*
 * Builds UI objects for tests step by step: a canvas comes first, then rectangles parented under
 * it, and each richer helper adds a component to what the simpler one returns, so a button is an
 * image and an image is a rectangle. Input goes the other way: taps are injected as touches and
 * take effect as frames run. The helpers are static and keep no state of their own; the scene
 * lives in the engine.
 */
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/input/InputInjector.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace th::test {

// Small UI scenes: canvases, rectangles, buttons and taps on the headless engine.
class UiFixture : public EngineFixture {
protected:
    static Canvas* MakeOverlayCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }

    static Camera* MakeCamera(Vector3 position, bool orthographic = false) {
        GameObject* go = GameObject::Create("UICamera");
        go->transform()->SetPosition(position);
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = orthographic;
        return cam;
    }

    static Canvas* MakeCameraCanvas(Camera* cam, float planeDistance, const std::string& name = "Panel") {
        GameObject* go = GameObject::Create(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = cam;
        canvas->planeDistance = planeDistance;
        // Called last, because the rectangle is to be worked out from the mode, camera and
        // distance set above; children made afterwards then find a parent that already has its
        // size.
        canvas->UpdateCanvasRect();
        return canvas;
    }

    // A centre-anchored rectangle `size` big with its centre at `position` from the parent's centre.
    static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 position = {},
                                   Vector2 size = {100, 100}) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    static Image* MakeImage(const std::string& name, Transform* parent, Vector2 position = {},
                            Vector2 size = {100, 100}) {
        return MakeRect(name, parent, position, size)->gameObject()->AddComponent<Image>();
    }

    static Button* MakeButton(const std::string& name, Transform* parent, Vector2 position = {},
                              Vector2 size = {100, 100}) {
        Image* image = MakeImage(name, parent, position, size);
        auto* button = image->gameObject()->AddComponent<Button>();
        // With no fade, a state change shows at once, so tests need not run extra frames before
        // looking at colours. A test about the transition itself sets its own duration afterwards.
        button->colors.fadeDuration = 0.0f;
        return button;
    }

    static EventSystem* MakeEventSystem() {
        return GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    // A finger down for a frame, then up for a frame.
    static void Tap(Vector2 at, int finger = 0) {
        // Press and release each get a frame of their own, so they are seen as two events and not
        // merged into one.
        InputInjector::TouchDown(finger, at);
        Frames(1);
        InputInjector::TouchUp(finger, at);
        Frames(1);
    }
};

}  // namespace th::test
