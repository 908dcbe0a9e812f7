// Recognize is called on every finished drawing: it must not touch the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "GestureFixtures.h"
#include "gesture/PointCloudRecognizer.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
// The operators below serve the whole program, so counting is switched on only around the calls
// under test; loading templates and building drawings stay out of the total.
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    // malloc(0) may return null, which would pass for exhausted memory, so a size of zero asks for
    // one byte. A failed request has to throw, as operator new may not return null here.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

TEST(PointCloudRecognizer, RecognizeAllocatesNothing) {
    PointCloudRecognizer r;
    ASSERT_GT(TemplateReader::LoadFolder(fixtures::ShippedSet(), r, nullptr), 0u);
    const std::vector<GesturePoint> tick = fixtures::Tick();
    const std::vector<GesturePoint> cross = fixtures::Cross();
    PointCloudRecognizer copy = r;  // a component copied at start-up keeps its scratch space
    counting = true;
    const GestureResult a = r.Recognize(tick);
    const GestureResult b = copy.Recognize(cross);
    const GestureResult c = r.Recognize(std::vector<GesturePoint>{});
    // Switched off before the assertions, which may allocate on their own account.
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(a.label, "Checkmark");
    EXPECT_EQ(b.label, "X");
    EXPECT_EQ(c.label, "No match");
}
