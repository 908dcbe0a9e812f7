/*
 * Plays the store's review flow inside the game: a request issues a numbered ticket, and a launch
 * with it opens a sheet that stays until Rate or Dismiss closes it.
 */
#include "services/review/InGameStoreReview.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/MainThread.h"

void InGameStoreReview::RequestReviewFlow(std::function<void(int, ReviewInfo)> done) {
    int error = requestError;
    // Tickets count up from 1; a failed request hands out 0, which LaunchReviewFlow refuses.
    ReviewInfo info{error == 0 ? ++issued_ : 0};
    MainThread::Post([alive = token_.Get(), done = std::move(done), error, info] {
        if (alive.Alive() && done) done(error, info);
    });
}

void InGameStoreReview::LaunchReviewFlow(ReviewInfo info, std::function<void()> done) {
    auto finish = [this, done = std::move(done)]() mutable {
        MainThread::Post([alive = token_.Get(), done = std::move(done)] {
            if (alive.Alive() && done) done();
        });
    };
    if (info.id <= 0 || info.id > issued_) {
        Log::WarnOnce("review.ticket", "store review: launched without a ticket from RequestReviewFlow; nothing shown");
        return finish();
    }
    if (sheet_) return finish();
    sheet_ = Sheet{};
    done_ = std::move(finish);
}

void InGameStoreReview::Rate(int stars) {
    if (!sheet_) return;
    // With five stars, 9 is stored as 5 and 0 as 1. This must precede Close, which destroys the
    // sheet.
    lastRating_ = std::clamp(stars, 1, sheet_->maxStars);
    Close();
}

void InGameStoreReview::Dismiss() {
    if (sheet_) Close();
}

void InGameStoreReview::Close() {
    sheet_.reset();
    // Moved out and cleared first, so a completion runs once.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done();
}
