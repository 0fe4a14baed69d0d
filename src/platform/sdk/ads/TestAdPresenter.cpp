/*
 * Instantiates ad overlays from prefabs and hangs them under one shared root canvas, which is
 * created on the first Present and kept across scene loads. Sibling order carries meaning here:
 * Present puts banners at index 0, and current() searches from the last child backwards to find
 * the topmost full-screen ad. Code that reorders the root's children therefore changes what
 * current() returns.
 */
#include "platform/sdk/ads/TestAdPresenter.h"

#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Debug.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/sdk/ads/TestAdOverlay.h"

namespace th {

namespace {

Ptr<GameObject>& Root() {
    static Ptr<GameObject> root;
    return root;
}

GameObject* EnsureRoot() {
    if (Root()) return Root().get();
    GameObject* root = PrefabLibrary::Instantiate(TestAdPresenter::kRootPrefab);
    // Root() stays unset on failure, so the next Present tries to build the canvas again.
    if (!root) return nullptr;
    SceneManager::DontDestroyOnLoad(root);
    Root() = root;
    return root;
}

}  // namespace

std::string_view TestAdPresenter::PrefabKey(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "prefabs/TestAds/Banner";
        case AdFormat::Interstitial:
            return "prefabs/TestAds/Interstitial";
        case AdFormat::Rewarded:
            return "prefabs/TestAds/Rewarded";
        case AdFormat::AppOpen:
            return "prefabs/TestAds/AppOpen";
    }
    // Reached only by a value outside the four formats; it yields an empty key.
    return {};
}

TestAdOverlay* TestAdPresenter::Present(TestAdCreative creative) {
    GameObject* root = EnsureRoot();
    if (!root) {
        Debug::LogError("Test ads: no overlay canvas (" + std::string(kRootPrefab) + ")");
        return nullptr;
    }
    GameObject* go = PrefabLibrary::Instantiate(PrefabKey(creative.format), root->transform());
    TestAdOverlay* overlay = go ? go->GetComponent<TestAdOverlay>() : nullptr;
    if (!overlay) {
        Debug::LogError("Test ads: cannot show " + std::string(PrefabKey(creative.format)));
        // The prefab was built but has no TestAdOverlay, so the object is removed rather than left
        // under the root.
        if (go) Object::Destroy(go);
        return nullptr;
    }
    // Banners stay under the full-screen ads: they go first among the overlays.
    if (creative.format == AdFormat::Banner) go->transform()->SetSiblingIndex(0);
    // The creative is moved only here, because its format is still read by the lines above.
    overlay->Setup(std::move(creative));
    return overlay;
}

void TestAdPresenter::Dismiss(TestAdOverlay* overlay) {
    if (overlay) Object::Destroy(overlay->gameObject());
}

TestAdOverlay* TestAdPresenter::current() {
    if (!Root()) return nullptr;
    Transform* root = Root()->transform();
    for (int i = root->childCount() - 1; i >= 0; --i) {
        auto* overlay = root->GetChild(i)->gameObject()->GetComponent<TestAdOverlay>();
        // An overlay being destroyed can still be listed as a child, so it is skipped. With
        // children banner, interstitial, the loop starts at index 1 and returns the interstitial.
        if (overlay && overlay->creative().format != AdFormat::Banner &&
            !overlay->gameObject()->isDestroying())
            return overlay;
    }
    return nullptr;
}

}  // namespace th
