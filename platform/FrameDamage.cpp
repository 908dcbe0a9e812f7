/*
 * Finds one box that covers what differs between two successive lists of draws. A frame runs as
 * Begin, then Add for each draw in drawing order, then End, which walks the new list against the
 * previous one and unites the boxes of draws without a partner. End then keeps the new list as the
 * reference for the next frame. Union, Intersect and Around are the box arithmetic behind this.
 */
#include "platform/FrameDamage.h"

#include <algorithm>
#include <cmath>

void FrameDamage::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    now_.clear();
}

void FrameDamage::Add(uint64_t fingerprint, Box box) {
    // Clips against the size given to Begin, so Begin has to come first. A draw wholly outside is
    // still listed, with a zero box that adds no damage.
    now_.push_back({fingerprint, Intersect(box, {0, 0, width_, height_})});
}

FrameDamage::Box FrameDamage::End(uint64_t whole) {
    Box damage{0, 0, 0, 0};
    if (!known_ || whole != lastWhole_ || width_ != lastWidth_ || height_ != lastHeight_) {
        damage = {0, 0, width_, height_};
    } else {
        // Pairs the same draws of both lists in order; a draw left unpaired, old or new, is
        // damage. Draws shown or hidden (a few in a row) are stepped over, so the draws after
        // them still pair.
        const size_t n = last_.size(), m = now_.size();
        size_t i = 0, j = 0;
        while (i < n && j < m) {
            if (last_[i] == now_[j]) {
                ++i, ++j;
                continue;
            }
            // With A B C D last time and A D now, the mismatch at B finds D at k = 2, so gone = 2:
            // B and C are damaged and D pairs on the next turn.
            size_t gone = 0, added = 0;
            for (size_t k = 1; k <= kLookAhead && !gone && !added; ++k) {
                if (i + k < n && last_[i + k] == now_[j]) gone = k;
                else if (j + k < m && last_[i] == now_[j + k]) added = k;
            }
            if (gone) {
                for (; gone; --gone) damage = Union(damage, last_[i++].box);
            } else if (added) {
                for (; added; --added) damage = Union(damage, now_[j++].box);
            } else {
                damage = Union(Union(damage, last_[i++].box), now_[j++].box);   // changed in place
            }
        }
        for (; i < n; ++i) damage = Union(damage, last_[i].box);
        for (; j < m; ++j) damage = Union(damage, now_[j].box);
    }
    // now_ holds the older list after this, and Begin has to clear it before new draws are added.
    std::swap(last_, now_);
    lastWhole_ = whole;
    lastWidth_ = width_;
    lastHeight_ = height_;
    known_ = true;
    return damage;
}

FrameDamage::Box FrameDamage::Union(Box a, Box b) {
    // An empty box must not take part in the min and max below: a zero box with {100, 100, 10, 10}
    // would give {0, 0, 110, 110}.
    if (Empty(a)) return Empty(b) ? Box{0, 0, 0, 0} : b;
    if (Empty(b)) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.z, b.x + b.z), y1 = std::max(a.y + a.w, b.y + b.w);
    return {x0, y0, x1 - x0, y1 - y0};
}

FrameDamage::Box FrameDamage::Intersect(Box a, Box b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

FrameDamage::Box FrameDamage::Around(glm::vec2 min, glm::vec2 max, int pad, int width, int height) {
    if (!(min.x <= max.x) || !(min.y <= max.y)) return {0, 0, width, height};   // NaN: anywhere
    // Converting a float beyond the range of int is undefined, so infinities and huge values are
    // limited before the cast.
    auto clampToInt = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    int x0 = clampToInt(std::floor(min.x)) - pad, y0 = clampToInt(std::floor(min.y)) - pad;
    int x1 = clampToInt(std::ceil(max.x)) + pad, y1 = clampToInt(std::ceil(max.y)) + pad;
    return Intersect({x0, y0, x1 - x0, y1 - y0}, {0, 0, width, height});
}
