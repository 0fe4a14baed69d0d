#pragma once

#include <string>

#include "platform/serial/Reflect.h"

namespace th {

// Where the analytics events go, the "analytics" part of the data folder's "sdk.json". Without a
// collector URL events are only kept in the events file.
struct AnalyticsSettings {
    // http://host:port of the collector: batches are posted to <url>/events, remote values read
    // from <url>/config.
    std::string collectorUrl;
    int batchSize = 50;
    // Seconds between sends while events wait, and before another try after a failed send.
    float sendSeconds = 10.0f;
    float retrySeconds = 30.0f;
    int timeoutMs = 5000;

    TH_FIELDS(collectorUrl, batchSize, sendSeconds, retrySeconds, timeoutMs)
};

}  // namespace th
