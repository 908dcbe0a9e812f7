#include "engine/PrefsLogCheck.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr size_t kHeaderBytes = 32;
constexpr size_t kFrameHeaderBytes = 24;

uint32_t Be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The log's checksum: pairs of 32-bit words, in the byte order its magic number names.
void Checksum(bool bigEndian, const unsigned char* p, size_t n, uint32_t& s0, uint32_t& s1) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
        uint32_t x0, x1;
        if (bigEndian) {
            x0 = Be32(p + i);
            x1 = Be32(p + i + 4);
        } else {
            std::memcpy(&x0, p + i, 4);
            std::memcpy(&x1, p + i + 4, 4);
        }
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
}

}  // namespace

PrefsLogCheck PrefsLogCheck::Inspect(const std::string& walFile) {
    PrefsLogCheck r;
    std::ifstream in(walFile, std::ios::binary);
    if (!in) return r;
    std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (b.size() < kHeaderBytes) return r;   // nothing was ever committed to it

    uint32_t magic = Be32(&b[0]);
    uint32_t pageSize = Be32(&b[8]);
    bool sizeOk = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    bool bigEndian = (magic & 1) != 0;
    uint32_t s0 = 0, s1 = 0;
    Checksum(bigEndian, b.data(), 24, s0, s1);
    bool headerOk = (magic & ~1u) == 0x377f0682u && sizeOk && s0 == Be32(&b[24]) && s1 == Be32(&b[28]);
    if (!headerOk) {
        // SQLite then ignores the whole log. That loses something only when frames follow.
        if (b.size() >= kHeaderBytes + kFrameHeaderBytes + 512) {
            r.damaged = true;
            r.why = "its header is broken";
        }
        return r;
    }

    const size_t frameBytes = kFrameHeaderBytes + pageSize;
    const unsigned char* salts = &b[16];
    size_t at = kHeaderBytes;
    bool broken = false;
    for (; at + frameBytes <= b.size(); at += frameBytes) {
        const unsigned char* f = &b[at];
        bool sameGeneration = std::memcmp(f + 8, salts, 8) == 0;
        if (!broken) {
            if (!sameGeneration) return r;   // older frames past the end of the current log
            uint32_t c0 = s0, c1 = s1;
            Checksum(bigEndian, f, 8, c0, c1);
            Checksum(bigEndian, f + kFrameHeaderBytes, pageSize, c0, c1);
            if (c0 == Be32(f + 16) && c1 == Be32(f + 20)) {
                s0 = c0;
                s1 = c1;
                continue;
            }
            broken = true;
            // A torn last frame is a write cut short: nothing committed is lost.
            if (at + 2 * frameBytes > b.size()) return r;
            r.damaged = true;
            r.why = "frame " + std::to_string((at - kHeaderBytes) / frameBytes + 1) + " fails its checksum";
        }
        if (sameGeneration && Be32(f + 4) != 0) ++r.lostCommits;
    }
    return r;
}
