#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

// What changed on screen since the last frame. Every draw of a frame is listed in drawing
// order with a fingerprint of all that decides its pixels and the box of pixels it can
// touch. The same draws of both lists are paired in order; every other draw, of either list,
// adds its box to the damage. So every pixel outside the damage is touched by the same
// draws in the same order as last frame, and comes out the same.
class FrameDamage {
public:
    using Box = glm::ivec4;   // x, y, width, height in pixels, bottom row 0

    // A 64-bit hash over the bytes of what decides a draw, eight bytes a step (the UI's
    // vertices go through it every frame).
    class Fingerprint {
    public:
        Fingerprint& Bytes(const void* data, size_t size) {
            const auto* p = static_cast<const unsigned char*>(data);
            for (; size >= 8; p += 8, size -= 8) {
                uint64_t word;
                std::memcpy(&word, p, 8);
                Mix(word);
            }
            if (size) {
                uint64_t word = 0;
                std::memcpy(&word, p, size);
                Mix(word ^ (uint64_t{size} << 56));
            }
            return *this;
        }
        template <class T>
        Fingerprint& Add(const T& value) {
            static_assert(std::is_trivially_copyable_v<T>);
            return Bytes(&value, sizeof value);
        }
        uint64_t value() const { return hash_; }

    private:
        void Mix(uint64_t word) {
            hash_ = (hash_ ^ word) * 0x9E3779B97F4A7C15ull;
            hash_ ^= hash_ >> 32;
        }
        uint64_t hash_ = 14695981039346656037ull;
    };

    // Starts a frame of this size.
    void Begin(int width, int height);
    // A draw, clipped to the frame.
    void Add(uint64_t fingerprint, Box box);
    // A draw whose reach cannot be told (behind the eye): the whole frame.
    void AddEverywhere(uint64_t fingerprint) { Add(fingerprint, {0, 0, width_, height_}); }
    // Compares the frame with the last one: the bounding box of the changes (zero-sized when
    // nothing changed). `whole` fingerprints what reaches every pixel (the camera, the light,
    // the clear colour, ...): after a change to it, to the size, or after Forget, the whole frame.
    Box End(uint64_t whole);
    // The last frame's pixels are not kept: the next frame is damaged everywhere.
    void Forget() { known_ = false; }

    static Box Union(Box a, Box b);
    static Box Intersect(Box a, Box b);
    static bool Empty(Box b) { return b.z <= 0 || b.w <= 0; }
    static int64_t Area(Box b) { return Empty(b) ? 0 : int64_t{b.z} * b.w; }
    // The box around points in pixels, grown by `pad` and clipped to the frame.
    static Box Around(glm::vec2 min, glm::vec2 max, int pad, int width, int height);

private:
    struct Draw {
        uint64_t fingerprint;
        Box box;
        bool operator==(const Draw&) const = default;
    };
    static constexpr size_t kLookAhead = 8;   // draws shown or hidden in a row that still let the rest pair
    std::vector<Draw> last_, now_;
    uint64_t lastWhole_ = 0;
    int width_ = 0, height_ = 0, lastWidth_ = -1, lastHeight_ = -1;
    bool known_ = false;
};
