/*
 * Answers whether the device is online, from a fixed override, a constant or the state files of
 * the network interfaces. Current tries them in that order and caches only the probe.
 */
#include "services/net/LocalReachability.h"

#include <filesystem>
#include <fstream>

#include "engine/MainThread.h"

namespace {
std::string FirstLine(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    return line;
}
}  // namespace

NetworkReachability LocalReachability::Probe(const std::string& sysNetDir) {
    std::error_code ec;
    // A folder that can't be opened sets ec, so the loop is skipped and the answer is
    // NotReachable.
    for (auto it = std::filesystem::directory_iterator(sysNetDir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name == "lo") continue;
        std::string state = FirstLine(it->path() / "operstate");
        // A missing state file reads as an empty line and matches neither test.
        if (state == "up" || (state == "unknown" && FirstLine(it->path() / "carrier") == "1"))
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability LocalReachability::Current() {
    if (override_) return *override_;
    if (!probe_) return NetworkReachability::ReachableViaLocalAreaNetwork;
    // The connectivity gate asks every frame: the answer is kept for a second.
    double now = MainThread::Now();
    // Probed at 10.0, the answer serves 10.9 and is renewed at 11.0. A clock that has gone
    // backwards also forces a new probe.
    if (!probedAt_ || now - *probedAt_ >= 1.0 || now < *probedAt_) {
        probed_ = Probe(sysNetDir_);
        probedAt_ = now;
    }
    return probed_;
}
