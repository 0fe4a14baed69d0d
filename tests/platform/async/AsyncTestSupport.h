#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/time/Time.h"

namespace th::test {

// What the routine and task tests observe, in order.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

inline void Note(std::string what) {
    Events().push_back(std::move(what));
}

// Notes its own destruction: shows that a stopped routine's or a reset task's frame really went away
// (and in which order).
class Guard {
public:
    explicit Guard(std::string name) : name_(std::move(name)) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { Note("~" + name_); }

private:
    std::string name_;
};

// An owner for routines that notes its Update and LateUpdate with the frame number.
class Probe : public Behaviour {
public:
    std::function<void(Probe&)> onUpdate;
    bool noteFrames = false;

protected:
    void Update() override {
        if (noteFrames) Note("Update " + std::to_string(Time::frameCount()));
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (noteFrames) Note("LateUpdate " + std::to_string(Time::frameCount()));
    }
};

}  // namespace th::test
