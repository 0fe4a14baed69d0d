#pragma once

namespace th {

// Easing kinds. The numbers are the ones config tables and scene files store (enums serialize as
// numbers), so never reorder them. Unset means "the library default" (OutQuad for tweens, Linear for
// sequences).
enum class Ease {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
};

// How a looping tween starts its next loop: from the start again, backwards, or from where the last
// loop ended (each loop adds the whole change once more).
enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

// Scaled tweens follow Time::deltaTime (they stop at time scale 0); unscaled ones follow real frame
// time, for menus and pauses.
enum class UpdateKind { Scaled = 0, Unscaled = 1 };

}  // namespace th
