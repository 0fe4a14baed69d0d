#pragma once

#include <optional>

namespace th {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

// How the device reaches the internet, as the analytics reports it. On desktop a network interface
// that is up (other than loopback) counts as a local network; a desktop has no carrier network.
class Reachability {
public:
    static NetworkReachability internetReachability();
    // Tests fix the answer; nothing goes back to asking the system.
    static void SetForTesting(std::optional<NetworkReachability> value);
};

}  // namespace th
