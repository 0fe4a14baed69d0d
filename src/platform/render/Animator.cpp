/*
 * Advances a clock through a chain of named states and writes the resulting pose onto transforms.
 * Enabling and Play choose a state, zero the clock and pose at once; Update then moves the clock,
 * follows handovers and poses again. Sample evaluates the current state at the clock's time and
 * passes each track to Apply, which writes one property of one target. With no states, all of this
 * does nothing.
 */
#include "platform/render/Animator.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/time/Time.h"

namespace th {

// Copies the authored data only; the copy's own playback starts at state 0, time 0.
Animator::Animator(const Animator& other) : Behaviour(other), states(other.states), speed(other.speed) {}

const Animator::State* Animator::Current() const {
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return nullptr;
    return &states[static_cast<size_t>(current_)];
}

bool Animator::Play(const std::string& stateName) {
    auto it = std::find_if(states.begin(), states.end(), [&](const State& s) { return s.name == stateName; });
    if (it == states.end()) return false;
    current_ = static_cast<int>(it - states.begin());
    time_ = 0.0f;
    Sample();
    return true;
}

bool Animator::IsInTransition(int layerIndex) const {
    const State* state = Current();
    if (layerIndex != 0 || !state || state->next.empty()) return false;
    // With length 1 and transitionDuration 0.1 this holds from 0.9 seconds on.
    return time_ >= state->length - state->transitionDuration;
}

std::string Animator::currentStateName() const {
    const State* state = Current();
    return state ? state->name : std::string();
}

void Animator::OnEnable() {
    current_ = 0;
    time_ = 0.0f;
    Sample();
}

void Animator::Update() {
    const State* state = Current();
    if (!state) return;
    time_ += Time::deltaTime() * speed;
    // A state hands over once its time is up; the next one starts with what is left over.
    while (state && !state->next.empty() && time_ >= state->length) {
        // A state of length 1 left at 1.2 starts the next one at 0.2, so chains don't drift with
        // the frame rate.
        float carry = time_ - state->length;
        auto next =
            std::find_if(states.begin(), states.end(), [&](const State& s) { return s.name == state->next; });
        // An unknown next name leaves this state current, holding its final pose.
        if (next == states.end()) break;
        current_ = static_cast<int>(next - states.begin());
        time_ = carry;
        state = Current();
        // Stops at a state without length, since a ring of such states would loop here forever.
        if (state->length <= 0.0f) break;
    }
    Sample();
}

void Animator::Sample() {
    const State* state = Current();
    if (!state) return;
    // The clock runs on past the end of a state that stays, so the sample time is capped.
    float t = std::min(time_, state->length);
    for (const Track& track : state->tracks)
        Apply(track, t);
}

void Animator::Apply(const Track& track, float t) const {
    Transform* target = track.path.empty() ? transform() : transform()->Find(track.path);
    if (!target) return;
    // Starting from the present value lets axes without keys survive the write of the whole vector
    // below.
    Vector3 value;
    switch (track.property) {
        case AnimatedProperty::LocalPosition:
            value = target->localPosition();
            break;
        case AnimatedProperty::LocalEulerAngles:
            value = target->localEulerAngles();
            break;
        case AnimatedProperty::LocalScale:
            value = target->localScale();
            break;
    }
    if (track.x.length() > 0) value.x = track.x.Evaluate(t);
    if (track.y.length() > 0) value.y = track.y.Evaluate(t);
    if (track.z.length() > 0) value.z = track.z.Evaluate(t);
    switch (track.property) {
        case AnimatedProperty::LocalPosition:
            target->SetLocalPosition(value);
            break;
        case AnimatedProperty::LocalEulerAngles:
            target->SetLocalEulerAngles(value);
            break;
        case AnimatedProperty::LocalScale:
            target->SetLocalScale(value);
            break;
    }
}

}  // namespace th
