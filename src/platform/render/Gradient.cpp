/*
 * Evaluates a colour ramp from two independent key lists, one for colour and one for alpha.
 * SetKeys clamps and sorts the keys, and Evaluate relies on that order when Sample searches each
 * list.
 */
#include "platform/render/Gradient.h"

#include <algorithm>

namespace th {

namespace {

// Linear blend between the two keys around `t` of a sorted key list, read through `value`.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get value) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return value(keys.front());
    if (t >= keys.back().time) return value(keys.back());
    // Finds the first key later than t. The two checks above guarantee that it exists and has a
    // key before it. Keys sharing a time in mid-ramp make a hard step, the last of them winning at
    // that time.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    // Between keys at 0.2 and 0.6, t 0.3 gives 0.25.
    float f = span > 0.0f ? (t - a.time) / span : 1.0f;
    return value(a) + (value(b) - value(a)) * f;
}

}  // namespace

Gradient::Gradient(Color from, Color to) {
    SetKeys({{from, 0.0f}, {to, 1.0f}}, {{from.a, 0.0f}, {to.a, 1.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    for (auto& k : colorKeys)
        k.time = Mathf::Clamp01(k.time);
    for (auto& k : alphaKeys)
        k.time = Mathf::Clamp01(k.time);
    // Stable, so keys that clamp to the same time, such as 1.5 and 1.2, keep the order given.
    std::stable_sort(colorKeys.begin(), colorKeys.end(),
                     [](const GradientColorKey& a, const GradientColorKey& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(),
                     [](const GradientAlphaKey& a, const GradientAlphaKey& b) { return a.time < b.time; });
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    float t = Mathf::Clamp01(time);
    Color c = Sample(colorKeys_, t, Color::white(), [](const GradientColorKey& k) { return k.color; });
    // Replaces the blended colour's alpha, so alpha set on colour keys has no effect.
    c.a = Sample(alphaKeys_, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

}  // namespace th
