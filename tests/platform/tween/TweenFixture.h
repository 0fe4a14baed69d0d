#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace th::test {

// Engine fixture plus a float to tween and a log of callback names with their frames.
class TweenFixture : public EngineFixture {
protected:
    float value = 0.0f;
    std::vector<std::string> events;

    Tween FloatTo(float end, float seconds) {
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end, seconds)
            .SetEase(Ease::Linear);
    }
    // A callback that records `name@frame`.
    std::function<void()> Record(std::string name) {
        return [this, name] { events.push_back(name + "@" + std::to_string(Time::frameCount())); };
    }
    // Steps until `tween` dies (at most `limit` frames); returns the frames stepped.
    static int FramesUntilDone(const Tween& tween, int limit = 10000) {
        int n = 0;
        while (tween.IsActive() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

}  // namespace th::test
