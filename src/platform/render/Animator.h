#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/tween/AnimationCurve.h"

namespace th {

class Transform;

// What an animation track drives on its object.
enum class AnimatedProperty { LocalPosition = 0, LocalEulerAngles = 1, LocalScale = 2 };

// Plays authored transform animations on an object and its children, as a chain of states: each
// enabling starts the first state from its beginning; a state plays its tracks for `length` seconds
// and then hands over to its `next` state (none: it holds its last pose). The last
// `transitionDuration` seconds of a state that has a next one are its transition (a box's opening
// clip handing over to its open pose reports the switch there). One layer, the base layer 0.
class Animator : public Behaviour {
public:
    struct Track {
        std::string path;  // child path below the animator's object ("" = the object itself)
        AnimatedProperty property = AnimatedProperty::LocalEulerAngles;
        // Per axis over the state's time; an axis without keys keeps its value.
        AnimationCurve x, y, z;
    };
    struct State {
        std::string name;
        float length = 1.0f;  // seconds
        std::vector<Track> tracks;
        std::string next;                 // state that follows, "" = stay
        float transitionDuration = 0.1f;  // seconds at the end that count as the transition
    };

    std::vector<State> states;
    float speed = 1.0f;

    Animator() = default;
    Animator(const Animator& other);

    // Jumps to the named state's beginning; false (nothing changes) for an unknown name.
    bool Play(const std::string& stateName);
    // Whether the layer's current state is handing over to its next one.
    bool IsInTransition(int layerIndex) const;
    // The current state's name, "" when the animator has no states.
    std::string currentStateName() const;
    // Seconds into the current state.
    float stateTime() const { return time_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    const State* Current() const;
    void Sample();
    void Apply(const Track& track, float t) const;

    int current_ = 0;
    float time_ = 0.0f;
};

}  // namespace th
