#pragma once

#include <initializer_list>
#include <vector>

namespace th {

// One key of an animation curve: the value at a time, with the slopes arriving at it (in) and
// leaving it (out). An infinite tangent makes the curve hold the key's value until the next key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

// A designer-drawn curve: cubic Hermite segments between keys, clamped to the first and last key's
// values outside them. Used as a tween ease (its time span stretched over the tween) and on its own.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends (zero tangents): a smooth step from v0 to v1.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;

    // Inserts the key in time order (a key at an existing time replaces it); returns its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    void SetKeys(std::vector<Keyframe> keys);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }
    // Time of the last key (0 for an empty curve).
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    void SortKeys();

    std::vector<Keyframe> keys_;
};

}  // namespace th
