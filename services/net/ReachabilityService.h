#pragma once
#include "services/net/NetworkReachability.h"

// Whether, and how, the device reaches the network now.
class ReachabilityService {
public:
    virtual ~ReachabilityService() = default;
    virtual NetworkReachability Current() = 0;
};
