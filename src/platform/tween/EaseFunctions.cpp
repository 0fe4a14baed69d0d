/*
 * Maps a tween's progress t to an eased position, mostly running from 0 to 1. Evaluate sends the
 * flash eases to their own path first, then pins both ends for the others and picks a formula. The
 * overshoot argument changes meaning with the ease: number of flashes, elastic amplitude, or how
 * far the back eases overshoot. The period argument matters only to the flash and elastic eases.
 */
#include "platform/tween/EaseFunctions.h"

#include <cmath>

namespace th {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas that meet at 1. Since n is d squared, the first reaches 1 at t = 1/d; the later
// ones dip to 0.75, 0.9375 and 0.984375 around the t values subtracted below. The second, half a
// unit of 1/d wide on each side, rises by 7.5625 * (0.5/2.75)^2 = 0.25, back to 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// Elastic amplitude and phase as the classic formulas define them: an amplitude below 1 is raised to 1
// with a quarter-period phase.
void ElasticShape(float amplitude, float period, float& a, float& s) {
    a = amplitude;
    if (a < 1.0f) {
        a = 1.0f;
        s = period / 4.0f;
    } else {
        // Chosen so that a * sin(s * 2pi / period) is 1, which makes the elastic curves meet their
        // end points. For a = 2, asin(0.5) is pi/6, s is period/12, and 2 * 0.5 = 1.
        s = period / kTwoPi * std::asin(1.0f / a);
    }
}

float InElastic(float t, float amplitude, float period) {
    // Zero means the default period here, and it would otherwise be a divisor.
    if (period == 0.0f) period = 0.3f;
    float a, s;
    ElasticShape(amplitude, period, a, s);
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / period));
}

float OutElastic(float t, float amplitude, float period) {
    if (period == 0.0f) period = 0.3f;
    float a, s;
    ElasticShape(amplitude, period, a, s);
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / period) + 1.0f;
}

float InOutElastic(float t, float amplitude, float period) {
    if (period == 0.0f) period = 0.3f * 1.5f;
    float a, s;
    ElasticShape(amplitude, period, a, s);
    // Maps the two halves to -1..0 and 0..1. At the middle t is 0, where both formulas give 0.5,
    // so they join without a jump.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / period));
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / period) * 0.5f + 1.0f;
}

// Every shape takes 0 to 0 and 1 to 1, so neighbouring flashes join whichever one is used.
float FlashShape(float u, int shape) {
    switch (shape) {
        case 1:
            return u * u;
        case 2:
            return 1.0f - (1.0f - u) * (1.0f - u);
        case 3:
            return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
        default:
            return u;
    }
}

// The raw flash wave: rising towards the end value in odd flashes, falling back in even ones.
float FlashWave(float t, float flashes, int shape) {
    float x = t * flashes;
    // Number of the current flash, counted from 1. With ceil, a whole x belongs to the flash that
    // is ending: 4 flashes at t = 0.25 give x = 1, k = 1, u = 1, the first peak. At t = 0.375, x =
    // 1.5 falls in flash 2 with u = 0.5.
    float k = std::fmax(1.0f, std::ceil(x));
    float u = x - (k - 1.0f);
    bool rising = std::fmod(k, 2.0f) == 1.0f;
    float g = FlashShape(u, shape);
    return rising ? g : 1.0f - g;
}

float FlashFamily(float t, float flashes, float period, int shape) {
    if (flashes <= 0.0f) flashes = 1.0f;
    if (t <= 0.0f) return 0.0f;
    if (t > 1.0f) t = 1.0f;
    float wave = FlashWave(t, flashes, shape);
    // The period blends the wave towards the straight path to where the last flash ends: weakening it
    // towards the end (period > 0) or starting on that path and growing into full flashes (period < 0).
    float p = std::fmin(1.0f, std::fmax(-1.0f, period));
    if (p == 0.0f) return wave;
    float steady = t * FlashWave(1.0f, flashes, shape);
    float weight = p > 0.0f ? p * t : -p * (1.0f - t);
    return wave + (steady - wave) * weight;
}

}  // namespace

float EaseFunctions::Evaluate(Ease ease, float t, float overshoot, float period) {
    // Handled before the end points are pinned, because an even number of flashes finishes at 0,
    // not 1.
    switch (ease) {
        case Ease::Flash:
            return FlashFamily(t, overshoot, period, 0);
        case Ease::InFlash:
            return FlashFamily(t, overshoot, period, 1);
        case Ease::OutFlash:
            return FlashFamily(t, overshoot, period, 2);
        case Ease::InOutFlash:
            return FlashFamily(t, overshoot, period, 3);
        default:
            break;
    }
    // Exact ends matter since some formulas only come close: InExpo at 0 would give 2^-10, about
    // 0.001, and a tween would start or stop slightly off.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float s = overshoot;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            // The factor 2 makes each half cover 0.5: t = 0.25 gives 0.125 and t = 0.75 gives
            // 0.875. The higher powers below need 4, 8 and 16 for the same reason.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 16.0f * u * u * u * u * u;
        }
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f));
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (2.0f * t - 1.0f)));
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            // Runs from -1 to 0 over the second half, so the root grows from 0 to 1 and the curve
            // continues from 0.5.
            float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic:
            return InElastic(t, overshoot, period);
        case Ease::OutElastic:
            return OutElastic(t, overshoot, period);
        case Ease::InOutElastic:
            return InOutElastic(t, overshoot, period);
        case Ease::InBack:
            // Negative while t is below s / (s + 1), which is the pull back: s = 1 and t = 0.25
            // give -0.03125. At t = 1 the result is 1 for any s.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // The larger factor deepens the overshoot within each half-size curve. Both branches
            // give 0.5 at u = 1, whatever s2 is.
            float s2 = s * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
            u -= 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half is a full bounce at half size: the mirrored one fills 0 to 0.5, then the
            // plain one 0.5 to 1.
            if (t < 0.5f) return InBounce(t * 2.0f) * 0.5f;
            return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
        default:
            return t;
    }
}

}  // namespace th
