/*
 * Tells whether the machine has a running network interface, unless a forced answer is set. One
 * atomic integer holds that override: -1 means ask the system, other values are the enum's own
 * numbers.
 */
#include "platform/sdk/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <atomic>

namespace th {

namespace {

std::atomic<int> forced{-1};

}  // namespace

NetworkReachability Reachability::internetReachability() {
    // Loaded once into f, so a concurrent SetForTesting cannot change the value between the test
    // and the cast.
    if (int f = forced; f >= 0) return static_cast<NetworkReachability>(f);
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
        if ((i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING)) up = true;
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Reachability::SetForTesting(std::optional<NetworkReachability> value) {
    forced = value ? static_cast<int>(*value) : -1;
}

}  // namespace th
