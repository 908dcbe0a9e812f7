/*
 * Names the ways a device can be connected and turns one into a yes or no or a short text.
 */
#pragma once
#include <optional>
#include <string_view>

// How the device reaches the network, as the platform reports it.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Carrier data counts as reachable just as a local network does.
inline bool IsReachable(NetworkReachability r) { return r != NetworkReachability::NotReachable; }

inline std::string_view NetworkReachabilityName(NetworkReachability r) {
    switch (r) {
        case NetworkReachability::NotReachable: return "none";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "carrier";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "lan";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "none";
}
