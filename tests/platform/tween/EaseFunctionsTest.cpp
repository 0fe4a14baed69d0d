#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "platform/tween/EaseFunctions.h"

namespace th {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Values at chosen points, worked out by hand from each curve's closed form.
const std::vector<EaseCase> kCases = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::InSine, 0.5f, 0.29289322f},  // 1 - cos(pi/4)
    {Ease::InSine, 0.25f, 0.07612047f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::OutSine, 0.25f, 0.38268343f},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::InQuad, 0.2f, 0.04f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.2f, 0.36f},
    {Ease::InOutQuad, 0.5f, 0.5f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::InCubic, 0.2f, 0.008f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::OutCubic, 0.2f, 0.488f},
    {Ease::InOutCubic, 0.5f, 0.5f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::OutQuart, 0.2f, 0.5904f},
    {Ease::InOutQuart, 0.5f, 0.5f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.5f, 0.5f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},  // 2^-5
    {Ease::InExpo, 0.9f, 0.5f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::OutExpo, 0.1f, 0.5f},
    {Ease::InOutExpo, 0.5f, 0.5f},
    {Ease::InOutExpo, 0.25f, 0.015625f},  // 0.5 * 2^-5
    {Ease::InOutExpo, 0.75f, 0.984375f},
    {Ease::InCirc, 0.5f, 0.1339746f},  // 1 - sqrt(0.75)
    {Ease::InCirc, 0.6f, 0.2f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::OutCirc, 0.4f, 0.8f},
    {Ease::InOutCirc, 0.5f, 0.5f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InBack, 0.5f, -0.0876975f},  // 0.25 * (2.70158 * 0.5 - 1.70158)
    {Ease::InBack, 0.2f, -0.0464506f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::OutBack, 0.8f, 1.0464506f},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InOutBack, 0.25f, -0.0996818f},  // s = 1.70158 * 1.525
    {Ease::InOutBack, 0.75f, 1.0996818f},
    {Ease::OutElastic, 0.5f, 0.9783663f},  // amplitude 1.70158, period 0.3
    {Ease::OutElastic, 0.1f, 1.8461398f},
    {Ease::InElastic, 0.5f, -0.0528837f},
    {Ease::InElastic, 0.9f, 0.3461398f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::InOutElastic, 0.25f, 0.0257967f},  // period 0.45
    {Ease::InOutElastic, 0.75f, 1.0018578f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::OutBounce, 0.8f, 0.94f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InBounce, 0.8f, 0.6975f},
    {Ease::InOutBounce, 0.5f, 0.5f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InOutBounce, 0.75f, 0.8828125f},
};

TEST(EaseFunctions, KnownPointsOfEveryFamily) {
    for (const EaseCase& c : kCases) {
        EXPECT_NEAR(EaseFunctions::Evaluate(c.ease, c.t), c.expected, 2e-6f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(EaseFunctions, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(EaseFunctions::Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(EaseFunctions::Evaluate(ease, 1.0f), 1.0f) << e;
        EXPECT_EQ(EaseFunctions::Evaluate(ease, 1.5f), 1.0f) << e;
        EXPECT_EQ(EaseFunctions::Evaluate(ease, -0.5f), 0.0f) << e;
    }
}

TEST(EaseFunctions, BackAndElasticTakeTheirParameters) {
    // No overshoot: InBack is a plain cubic.
    EXPECT_NEAR(EaseFunctions::Evaluate(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
    // Amplitude below 1 becomes 1 with a quarter-period phase: the classic elastic.
    EXPECT_NEAR(EaseFunctions::Evaluate(Ease::OutElastic, 0.5f, 0.5f, 0.3f), 1.015625f, 1e-6f);
    // A longer period swings more slowly: at t = 0.25 with period 1, a quarter period.
    EXPECT_NEAR(EaseFunctions::Evaluate(Ease::OutElastic, 0.25f, 1.0f, 1.0f), 1.0f, 1e-6f);
}

struct FlashCase {
    Ease ease;
    float t;
    float flashes;
    float period;
    float expected;
};

// Flash n times between start and end; odd counts end on the end, even ones back on the start.
const std::vector<FlashCase> kFlashCases = {
    {Ease::Flash, 0.5f, 1.0f, 0.0f, 0.5f},  // one flash is a straight line
    {Ease::Flash, 1.0f, 3.0f, 0.0f, 1.0f},  // odd: ends on the end value
    {Ease::Flash, 1.0f, 2.0f, 0.0f, 0.0f},  // even: back on the start
    {Ease::Flash, 0.5f, 2.0f, 0.0f, 1.0f},  // peak between the two flashes
    {Ease::Flash, 0.5f, 3.0f, 0.0f, 0.5f},  // half-way down the second flash
    {Ease::Flash, 1.0f / 6.0f, 3.0f, 0.0f, 0.5f},
    {Ease::Flash, 1.0f, 1.70158f, 0.0f, 0.29842f},  // the default count ends part-way
    {Ease::InFlash, 0.25f, 2.0f, 0.0f, 0.25f},      // eased in: (0.5)^2
    {Ease::OutFlash, 0.25f, 2.0f, 0.0f, 0.75f},     // eased out: 1 - (0.5)^2
    {Ease::OutFlash, 0.75f, 2.0f, 0.0f, 0.25f},     // falling, eased out
    {Ease::InOutFlash, 0.125f, 2.0f, 0.0f, 0.125f},
    {Ease::InOutFlash, 0.25f, 2.0f, 0.0f, 0.5f},
    // period 1: at t = 0.5 of two flashes the peak is half-way to the straight path (0 at the end).
    {Ease::Flash, 0.5f, 2.0f, 1.0f, 0.5f},
    // period -1: starts on the straight path towards the end (3 flashes end on 1) and grows.
    {Ease::Flash, 0.1f, 3.0f, -1.0f, 0.3f * 0.1f + 0.1f * 0.9f},
    {Ease::Flash, 1.0f, 3.0f, -1.0f, 1.0f},
    {Ease::Flash, 1.0f, 2.0f, 1.0f, 0.0f},
};

TEST(EaseFunctions, FlashFamilyCountsFlashesAndWeighsThemInTime) {
    for (const FlashCase& c : kFlashCases) {
        EXPECT_NEAR(EaseFunctions::Evaluate(c.ease, c.t, c.flashes, c.period), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t << " flashes " << c.flashes << " period "
            << c.period;
    }
    for (Ease e : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash})
        EXPECT_EQ(EaseFunctions::Evaluate(e, 0.0f, 3.0f, 0.5f), 0.0f);
}

}  // namespace
}  // namespace th
