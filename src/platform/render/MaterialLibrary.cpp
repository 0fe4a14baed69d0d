/*
 * Turns a fixed table of presets into shared materials, built on first request and kept in a map
 * for the rest of the run. Callers asking for the same name receive the same object, so a change
 * made through one of them shows on everything drawn with it.
 */
#include "platform/render/MaterialLibrary.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/log/Debug.h"

namespace th {

namespace {

struct Preset {
    const char* name;
    float glossiness;
    float emission;
    bool seeThrough;
};

constexpr Preset kPresets[] = {
    {"matte", 0.08f, 0.0f, false},   {"wood", 0.18f, 0.0f, false}, {"fabric", 0.0f, 0.0f, false},
    {"ceramic", 0.45f, 0.0f, false}, {"metal", 0.6f, 0.0f, false}, {"leaf", 0.12f, 0.0f, false},
    {"glass", 0.7f, 0.0f, true},     {"glow", 0.0f, 0.65f, false},
};

std::shared_ptr<Material> Make(const Preset& p) {
    auto m = std::make_shared<Material>("Standard");
    m->SetName(p.name);
    m->SetFloat("_Glossiness", p.glossiness);
    m->SetFloat("_Emission", p.emission);
    if (p.seeThrough) {
        // With the factors 5 (SrcAlpha) and 10 (OneMinusSrcAlpha) set below, the surface
        // contributes 38% of the result and what lies behind it 62%.
        m->color = {1, 1, 1, 0.38f};
        m->SetFloat("_Mode", 3);
        m->SetInt("_SrcBlend", 5);
        m->SetInt("_DstBlend", 10);
        m->SetInt("_ZWrite", 0);
        m->EnableKeyword("_ALPHABLEND_ON");
        m->SetRenderQueue(RenderQueue::Transparent);
    } else {
        // The alpha only shows once the game switches the piece to its see-through form.
        m->color = {1, 1, 1, MaterialLibrary::kSeeThroughAlpha};
        // One and Zero make blends() false, so the alpha has no effect yet. Depth writing and the
        // queue stay unset and take the "Standard" defaults: on, and Geometry.
        m->SetFloat("_Mode", 0);
        m->SetInt("_SrcBlend", 1);
        m->SetInt("_DstBlend", 0);
    }
    return m;
}

}  // namespace

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> cache;
    // Held through the build as well, so two threads asking for a new name can't create two
    // materials for it.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const Preset* found = nullptr;
    for (const Preset& p : kPresets)
        if (name == p.name) found = &p;
    if (!found) {
        Debug::LogWarning("MaterialLibrary: unknown material '" + std::string(name) + "', using matte");
        found = &kPresets[0];
    }
    auto m = Make(*found);
    // Stored under the requested name, so an unknown name warns once and then gets its own matte
    // material from the cache, separate from the one under "matte".
    cache.emplace(std::string(name), m);
    return m;
}

}  // namespace th
