#pragma once
#include <deque>
#include <vector>

#include <glm/vec2.hpp>

#include "game/BotMove.h"

// Plays finger moves (of a bot or a script line) through the real pointer path, one frame
// at a time. Call Step once before every frame: it injects what that frame needs and says
// whether the moves still need the frame. Each move gets the frames it needs: a tap is a
// press in one frame and a release in the next, a press or a release has a frame of its
// own, so the next move never lands in the same input snapshot.
class BotMovePlayer {
public:
    void Add(const BotMove& move) { moves_.push_back(move); }
    void Add(const std::vector<BotMove>& moves) { moves_.insert(moves_.end(), moves.begin(), moves.end()); }
    // Drops the moves not played yet (a pressed finger stays down).
    void Clear();

    // True while the moves need this frame to run; false once every move is done (nothing
    // was injected then).
    bool Step();
    bool idle() const { return moves_.empty(); }
    int taps() const { return taps_; }

private:
    std::deque<BotMove> moves_;
    int phase_ = 0;          // progress within the front move
    double until_ = 0;       // unscaled time the front move waits for
    double glideStart_ = 0;
    glm::vec2 glideFrom_{0, 0};
    int taps_ = 0;
};
