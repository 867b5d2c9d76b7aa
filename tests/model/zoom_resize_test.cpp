/*
 * Two tables of cases check the arithmetic of resizing a picture with the mouse. The first turns a
 * release point into a new size or into no size at all; the second tells whether a point lies in
 * the bands or the corner near the far edges. Both work on plain values, without a window.
 */
#include "model/zoom_resize.h"

#include <gtest/gtest.h>

namespace {

struct ReleaseCase {
    const char *name;
    QSize current;
    QPoint release;
    bool keepProportions;
    // Empty when the release must be refused, so a refusal can't be confused with a real size.
    std::optional<QSize> expected;
};
void PrintTo(const ReleaseCase &c, std::ostream *os) { *os << c.name; }

class ReleasedSize : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleasedSize, FollowsTheRelease)
{
    const ReleaseCase &c = GetParam();
    EXPECT_EQ(releasedSize(c.current, c.release, c.keepProportions), c.expected);
}

const std::optional<QSize> kNone;

// With proportions kept, the height comes from the width alone: releasing 400 x 300 at x = 200
// gives 300 x 200 / 400 = 150, whatever y is. The limits apply to the computed height too: 10 x 20
// at 32767 gives 65534 and passes, while 32768 gives 65536 and is refused. A height of 100 / 400 x
// 1 = 0.25 rounds to 0 and is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Releases, ReleasedSize,
    ::testing::Values(
        ReleaseCase{"symmetric_half_width", {400, 300}, {200, 10}, true, QSize(200, 150)},
        ReleaseCase{"asymmetric_takes_the_point", {400, 300}, {200, 50}, false, QSize(200, 50)},
        ReleaseCase{"symmetric_ignores_y", {400, 300}, {600, -40}, true, QSize(600, 450)},
        // 300 / 400 x 2 = 1.5 and x 6 = 4.5: halves go to the even neighbour.
        ReleaseCase{"half_rounds_up_to_even", {400, 300}, {2, 0}, true, QSize(2, 2)},
        ReleaseCase{"half_rounds_down_to_even", {400, 300}, {6, 0}, true, QSize(6, 4)},
        ReleaseCase{"below_half_rounds_down", {3, 1}, {4, 0}, true, QSize(4, 1)},
        ReleaseCase{"above_half_rounds_up", {3, 2}, {4, 0}, true, QSize(4, 3)},
        ReleaseCase{"zero_width", {400, 300}, {0, 100}, false, kNone},
        ReleaseCase{"zero_height", {400, 300}, {100, 0}, false, kNone},
        ReleaseCase{"left_of_the_picture", {400, 300}, {-5, 100}, true, kNone},
        ReleaseCase{"symmetric_height_rounds_to_zero", {400, 100}, {1, 50}, true, kNone},
        ReleaseCase{"widest_allowed", {400, 300}, {65535, 7}, false, QSize(65535, 7)},
        ReleaseCase{"too_wide", {400, 300}, {65536, 7}, false, kNone},
        ReleaseCase{"too_high", {400, 300}, {7, 65536}, false, kNone},
        ReleaseCase{"symmetric_height_too_high", {10, 20}, {32768, 0}, true, kNone},
        ReleaseCase{"symmetric_height_just_fits", {10, 20}, {32767, 0}, true, QSize(32767, 65534)}),
    [](const auto &info) { return std::string(info.param.name); });

struct BandCase {
    const char *name;
    QPoint point;
    bool inBand;
    bool inCorner;
};
void PrintTo(const BandCase &c, std::ostream *os) { *os << c.name; }

class Bands : public ::testing::TestWithParam<BandCase> {};

// A picture of 100 x 80: the bands begin beyond x = 80 and beyond y = 60.
TEST_P(Bands, LieWithinTwentyPixelsOfTheFarEdges)
{
    const BandCase &c = GetParam();
    const ResizeBand band = resizeBand(QSize(100, 80));
    // The two answers are independent, so both are checked for every point.
    EXPECT_EQ(inResizeBand(band, c.point), c.inBand);
    EXPECT_EQ(inCornerSquare(band, c.point), c.inCorner);
}

// The bands exclude their limit and the corner includes it. At (80, 60) neither coordinate is
// beyond its limit, so the point is in the corner but in no band; (81, 40) is in the right band
// but too high for the corner.
INSTANTIATE_TEST_SUITE_P(
    Points, Bands,
    ::testing::Values(BandCase{"middle", {50, 40}, false, false},
                      BandCase{"on_the_right_limit", {80, 40}, false, false},
                      BandCase{"right_band", {81, 40}, true, false},
                      BandCase{"bottom_band", {10, 61}, true, false},
                      BandCase{"corner_from_its_limits", {80, 60}, false, true},
                      BandCase{"corner", {99, 79}, true, true},
                      BandCase{"right_band_above_the_corner", {99, 59}, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
