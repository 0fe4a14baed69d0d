#pragma once

#include <cstdint>
#include <string>

#include "platform/serial/Reflect.h"

namespace th {

// How the test ad network serves one ad format.
struct TestAdUnitSettings {
    // Time from a load request to its answer.
    int latencyMs = 150;
    // Share of requests that get an ad (0..1); the others fail with "No fill."
    float fillRate = 1.0f;
    // The next this many loads fail with a network error (then loads behave again).
    int failLoads = 0;
    // Every show fails to open full-screen content.
    bool failShow = false;
    // The revenue of one paid impression, in micro-units of `currency`.
    std::int64_t paidMicros = 12500;
    std::string currency = "USD";

    TH_FIELDS(latencyMs, fillRate, failLoads, failShow, paidMicros, currency)
};

}  // namespace th
