#pragma once

#include "platform/tween/TweenEnums.h"

namespace th {

// The easing curves: each maps the played fraction t of a tween (0..1) to the fraction of the change
// applied. Every curve gives exactly 0 at t <= 0 and exactly 1 at t >= 1, except the flash family,
// whose end depends on its flash count.
//
// overshoot: Back's overshoot; Elastic's amplitude; the Flash family's number of flashes.
// period: Elastic's period (0 picks 0.3, or 0.45 for InOutElastic); the Flash family's weighting in
// time, -1..1 (0 even flashes, 1 flashes dying out towards the end, -1 flashes growing from nothing).
//
// Flash: the value flashes between the start (0) and the end (1) `overshoot` times, each flash one
// equal slice of the time, straight (Flash) or eased in, out or in-out within each flash. An odd count
// ends on the end value and an even one back on the start; a fractional count (the default 1.70158)
// ends part-way through its last flash (0.29842 of the change).
struct EaseFunctions {
    static constexpr float kDefaultOvershoot = 1.70158f;
    static constexpr float kDefaultPeriod = 0.0f;

    static float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot,
                          float period = kDefaultPeriod);
};

}  // namespace th
