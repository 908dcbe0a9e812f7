#pragma once
#include <functional>
#include <optional>
#include <string>

#include "services/LifeToken.h"
#include "services/review/StoreReviewService.h"

// Local store review: a launched flow becomes a review sheet that the game's UI draws and the
// player (or a test) answers with a star count or dismisses. One sheet at a time; a launch
// while one is up ends at once without a second sheet, as a store may decline to show it.
class InGameStoreReview : public StoreReviewService {
public:
    void RequestReviewFlow(std::function<void(int, ReviewInfo)> done) override;
    void LaunchReviewFlow(ReviewInfo info, std::function<void()> done) override;

    struct Sheet {
        std::string title = "Enjoying Class Act?";
        std::string message = "Tap a star to rate the game.";
        int maxStars = 5;
    };
    const Sheet* Current() const { return sheet_ ? &*sheet_ : nullptr; }
    // 1 to maxStars; the sheet closes and the launch completes.
    void Rate(int stars);
    void Dismiss();

    std::optional<int> LastRating() const { return lastRating_; }
    int requestError = 0;  // what the next requests answer; non-zero tests the error path

private:
    void Close();

    std::optional<Sheet> sheet_;
    std::function<void()> done_;
    std::optional<int> lastRating_;
    int issued_ = 0;
    LifeToken token_;
};
