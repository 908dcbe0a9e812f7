#pragma once
#include <optional>
#include <string>

#include "services/net/ReachabilityService.h"

// Local reachability: the settings override when there is one; with "probe", an up network
// interface other than loopback under /sys/class/net (read at most once a second); otherwise
// reachable through the local network, so the game plays offline without the connectivity
// alert. Tests set the answer with SetOverride.
class LocalReachability : public ReachabilityService {
public:
    LocalReachability(std::optional<NetworkReachability> override, bool probe, std::string sysNetDir = "/sys/class/net")
        : override_(override), probe_(probe), sysNetDir_(std::move(sysNetDir)) {}

    NetworkReachability Current() override;
    void SetOverride(std::optional<NetworkReachability> r) { override_ = r; }

    // Any interface but "lo" whose operstate is "up" (or "unknown" with carrier 1).
    static NetworkReachability Probe(const std::string& sysNetDir);

private:
    std::optional<NetworkReachability> override_;
    bool probe_;
    std::string sysNetDir_;
    std::optional<double> probedAt_;
    NetworkReachability probed_ = NetworkReachability::NotReachable;
};
