#pragma once
#include <functional>

// The ticket that a review request hands to the launch.
struct ReviewInfo {
    int id = 0;  // 0 = none
};

// The store's in-app review flow: request it, then launch it with the returned ticket.
// Whether the player rated is never reported back.
class StoreReviewService {
public:
    virtual ~StoreReviewService() = default;
    // `done` gets an error code (0 = no error) and the ticket.
    virtual void RequestReviewFlow(std::function<void(int errorCode, ReviewInfo info)> done) = 0;
    virtual void LaunchReviewFlow(ReviewInfo info, std::function<void()> done) = 0;
};
