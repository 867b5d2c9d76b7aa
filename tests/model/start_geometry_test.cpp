#include "model/start_geometry.h"

#include <QMargins>
#include <QRect>
#include <gtest/gtest.h>
#include <ostream>

TEST(StartGeometry, HalfRoundsToEven)
{
    EXPECT_EQ(halfRoundEven(4), 2);
    EXPECT_EQ(halfRoundEven(3), 2);   // 1.5
    EXPECT_EQ(halfRoundEven(5), 2);   // 2.5
    EXPECT_EQ(halfRoundEven(7), 4);   // 3.5
    EXPECT_EQ(halfRoundEven(-3), -2); // -1.5
    EXPECT_EQ(halfRoundEven(-5), -2); // -2.5
    EXPECT_EQ(halfRoundEven(-4), -2);
}

struct CentreCase {
    const char *name;
    quint16 workAreaHeight;
    quint16 menuBarHeight;
    int top;
};

class StartGeometryCentre : public ::testing::TestWithParam<CentreCase> {};

// The top is work area / 2 - height / 2 - menu bar, rounded once with halves to even.
TEST_P(StartGeometryCentre, RoundsTheWholeTopOnce)
{
    const CentreCase &c = GetParam();
    StartGeometryInput in;
    in.screenWidth = 1365;
    in.workAreaHeight = c.workAreaHeight;
    in.menuBarHeight = c.menuBarHeight;
    const StartGeometry g = computeStartGeometry(in);
    EXPECT_EQ(g.intendedWidth, 880);
    EXPECT_EQ(g.intendedHeight, 550);
    EXPECT_EQ(g.left, 242); // 682.5 - 440 = 242.5 -> 242
    EXPECT_EQ(g.top, c.top);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartGeometryCentre,
    ::testing::Values(CentreCase{"even_menu_bar", 741, 20, 76},      // 370.5 - 275 - 20 = 75.5
                      CentreCase{"odd_menu_bar", 741, 19, 76},       // 370.5 - 275 - 19 = 76.5
                      CentreCase{"odd_menu_bar_up", 743, 19, 78},    // 371.5 - 275 - 19 = 77.5
                      CentreCase{"odd_menu_bar_whole", 740, 19, 76}, // 370 - 275 - 19
                      CentreCase{"odd_menu_bar_21", 741, 21, 74}),   // 370.5 - 275 - 21 = 74.5
    [](const ::testing::TestParamInfo<CentreCase> &info) { return std::string(info.param.name); });

TEST(StartGeometry, ScalingReplacesTheStoredSize)
{
    StartGeometryInput in;
    in.storedWidth = 1000;
    in.storedHeight = 900;
    in.scaling = true;
    in.scalePercent = 10;
    in.menuBarHeight = 20;
    in.screenWidth = 100; // a small screen gives a negative place
    const StartGeometry g = computeStartGeometry(in);
    EXPECT_EQ(g.intendedHeight, 699);
    EXPECT_EQ(g.intendedWidth, 968);
    EXPECT_EQ(g.left, -434);
    EXPECT_LT(g.top, 0);
}

TEST(StartGeometry, LargestScaleStaysInRange)
{
    StartGeometryInput in;
    in.scaling = true;
    in.scalePercent = 255;
    in.menuBarHeight = 65535;
    const StartGeometry g = computeStartGeometry(in);
    EXPECT_EQ(g.intendedWidth, 880 + 880 * 255 / 100);
    EXPECT_EQ(g.intendedHeight, 65535);
}

struct SizeCase {
    const char *name;
    quint16 storedWidth, storedHeight;
    quint16 workAreaWidth, workAreaHeight;
    int width, height; // the window as shown
};

class StartGeometrySize : public ::testing::TestWithParam<SizeCase> {};

// The window is shown no smaller than the layout needs (580 x 240 under a 20-pixel menu bar) and
// no larger than the work area; the stored values stay as they were.
TEST_P(StartGeometrySize, BoundsTheShownSizeOnly)
{
    const SizeCase &c = GetParam();
    StartGeometryInput in;
    in.storedWidth = c.storedWidth;
    in.storedHeight = c.storedHeight;
    in.screenWidth = c.workAreaWidth;
    in.workAreaWidth = c.workAreaWidth;
    in.workAreaHeight = c.workAreaHeight;
    in.menuBarHeight = 20;
    const StartGeometry g = computeStartGeometry(in);
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.height, c.height);
    EXPECT_EQ(g.intendedWidth, c.storedWidth);
    EXPECT_EQ(g.intendedHeight, c.storedHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartGeometrySize,
    ::testing::Values(SizeCase{"fits", 880, 550, 1365, 741, 880, 550},
                      SizeCase{"zero", 0, 0, 1365, 741, 580, 260},
                      SizeCase{"largest", 65535, 65535, 1365, 741, 1365, 741},
                      SizeCase{"just_the_work_area", 1365, 741, 1365, 741, 1365, 741},
                      SizeCase{"just_the_minimum", 580, 260, 1365, 741, 580, 260},
                      SizeCase{"below_the_minimum", 579, 259, 1365, 741, 580, 260},
                      // A screen smaller than the layout: the frame stays reachable all round.
                      SizeCase{"screen_below_the_minimum", 880, 550, 500, 200, 500, 200},
                      // Without a screen there is nothing to bound to but the minimum.
                      SizeCase{"no_screen", 2000, 1500, 0, 0, 2000, 1500}),
    [](const ::testing::TestParamInfo<SizeCase> &info) { return std::string(info.param.name); });

// Failures name the rectangle, not its bytes.
void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

struct FrameCase {
    const char *name;
    int screenLeft;
    quint16 screenWidth;
    QRect work;
    QMargins frame;
    QRect expected; // the frame's place and size
};

void PrintTo(const FrameCase &c, std::ostream *os) { *os << c.name; }

class StartGeometryFrame : public ::testing::TestWithParam<FrameCase> {};

// The window is centred as before where its whole frame fits; otherwise the frame is moved, and
// then made smaller, until it lies inside the work area, the title bar and the menu first.
TEST_P(StartGeometryFrame, KeepsTheWholeFrameInsideTheWorkArea)
{
    const FrameCase &c = GetParam();
    StartGeometryInput in;
    in.menuBarHeight = 19;
    in.screenLeft = c.screenLeft;
    in.screenWidth = c.screenWidth;
    in.workAreaLeft = c.work.x();
    in.workAreaTop = c.work.y();
    in.workAreaWidth = quint16(c.work.width());
    in.workAreaHeight = quint16(c.work.height());
    in.frameLeft = c.frame.left();
    in.frameTop = c.frame.top();
    in.frameRight = c.frame.right();
    in.frameBottom = c.frame.bottom();
    const StartGeometry g = computeStartGeometry(in);
    EXPECT_EQ(QRect(g.left, g.top, g.width + c.frame.left() + c.frame.right(),
                    g.height + c.frame.top() + c.frame.bottom()),
              c.expected);
    EXPECT_EQ(g.intendedWidth, 880);
    EXPECT_EQ(g.intendedHeight, 550);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartGeometryFrame,
    ::testing::Values(
        // 1366 x 768 at twice the scale: centred, the top was work/2 - height/2 - menu bar = -19.
        FrameCase{"half_of_1366x768", 0, 683, QRect(0, 0, 683, 384), QMargins(1, 1, 1, 1), QRect(0, 0, 683, 384)},
        FrameCase{"no_frame", 0, 683, QRect(0, 0, 683, 384), QMargins(), QRect(0, 0, 683, 384)},
        // A title bar of 30 under a top panel of 32.
        FrameCase{"title_bar_under_a_panel", 0, 1366, QRect(0, 32, 1366, 736), QMargins(4, 30, 4, 4),
                  QRect(243, 106, 888, 584)},
        FrameCase{"short_work_area_under_a_panel", 0, 1024, QRect(0, 32, 1024, 568), QMargins(4, 30, 4, 4),
                  QRect(72, 32, 888, 568)},
        // A panel down the left side; a frame that fits is left where the centring put it.
        FrameCase{"panel_on_the_left", 0, 1024, QRect(300, 0, 724, 768), QMargins(2, 2, 2, 2),
                  QRect(300, 90, 724, 554)},
        // The primary screen right of another one.
        FrameCase{"screen_on_the_right", 1920, 1366, QRect(1920, 0, 1366, 768), QMargins(2, 2, 2, 2),
                  QRect(2163, 90, 884, 554)},
        // Smaller than the layout's minimum: the work area wins.
        FrameCase{"half_of_1024x600", 0, 512, QRect(0, 0, 512, 300), QMargins(1, 1, 1, 1), QRect(0, 0, 512, 300)}),
    [](const ::testing::TestParamInfo<FrameCase> &info) { return std::string(info.param.name); });

// Scaling replaces the kept size; the shown one is still bounded.
TEST(StartGeometry, BoundsTheScaledSize)
{
    StartGeometryInput in;
    in.scaling = true;
    in.scalePercent = 255;
    in.menuBarHeight = 20;
    in.screenWidth = 1365;
    in.workAreaWidth = 1365;
    in.workAreaHeight = 741;
    const StartGeometry g = computeStartGeometry(in);
    EXPECT_EQ(g.intendedWidth, 3124);
    EXPECT_EQ(g.intendedHeight, 2257); // 636 + 636 * 255 / 100
    EXPECT_EQ(g.width, 1365);
    EXPECT_EQ(g.height, 741);
}
