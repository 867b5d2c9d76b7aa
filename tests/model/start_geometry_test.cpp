#include "model/start_geometry.h"

#include <gtest/gtest.h>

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
    quint16 work_area_height;
    quint16 menu_bar_height;
    int top;
};

class StartGeometryCentre : public ::testing::TestWithParam<CentreCase> {};

// The top is work area / 2 - height / 2 - menu bar, rounded once with halves to even.
TEST_P(StartGeometryCentre, RoundsTheWholeTopOnce)
{
    const CentreCase &c = GetParam();
    StartGeometryInput in;
    in.screen_width = 1365;
    in.work_area_height = c.work_area_height;
    in.menu_bar_height = c.menu_bar_height;
    const StartGeometry g = computeStartGeometry(in);
    EXPECT_EQ(g.form_width, 880);
    EXPECT_EQ(g.h_form, 550);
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
    in.form_width = 1000;
    in.h_form = 900;
    in.yes_mash = true;
    in.edit_up = 10;
    in.menu_bar_height = 20;
    in.screen_width = 100; // a small screen gives a negative place
    const StartGeometry g = computeStartGeometry(in);
    EXPECT_EQ(g.h_form, 699);
    EXPECT_EQ(g.form_width, 968);
    EXPECT_EQ(g.left, -434);
    EXPECT_LT(g.top, 0);
}

TEST(StartGeometry, LargestScaleStaysInRange)
{
    StartGeometryInput in;
    in.yes_mash = true;
    in.edit_up = 255;
    in.menu_bar_height = 65535;
    const StartGeometry g = computeStartGeometry(in);
    EXPECT_EQ(g.form_width, 880 + 880 * 255 / 100);
    EXPECT_EQ(g.h_form, 65535);
}

struct SizeCase {
    const char *name;
    quint16 form_width, h_form;
    quint16 work_area_width, work_area_height;
    int width, height; // the window as shown
};

class StartGeometrySize : public ::testing::TestWithParam<SizeCase> {};

// The window is shown no larger than the work area and no smaller than the layout needs
// (580 x 240 under a 20-pixel menu bar); the stored values stay as they were.
TEST_P(StartGeometrySize, BoundsTheShownSizeOnly)
{
    const SizeCase &c = GetParam();
    StartGeometryInput in;
    in.form_width = c.form_width;
    in.h_form = c.h_form;
    in.screen_width = c.work_area_width;
    in.work_area_width = c.work_area_width;
    in.work_area_height = c.work_area_height;
    in.menu_bar_height = 20;
    const StartGeometry g = computeStartGeometry(in);
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.height, c.height);
    EXPECT_EQ(g.form_width, c.form_width);
    EXPECT_EQ(g.h_form, c.h_form);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartGeometrySize,
    ::testing::Values(SizeCase{"fits", 880, 550, 1365, 741, 880, 550},
                      SizeCase{"zero", 0, 0, 1365, 741, 580, 260},
                      SizeCase{"largest", 65535, 65535, 1365, 741, 1365, 741},
                      SizeCase{"just_the_work_area", 1365, 741, 1365, 741, 1365, 741},
                      SizeCase{"just_the_minimum", 580, 260, 1365, 741, 580, 260},
                      SizeCase{"below_the_minimum", 579, 259, 1365, 741, 580, 260},
                      // A screen smaller than the layout still gets a window the layout fits.
                      SizeCase{"screen_below_the_minimum", 880, 550, 500, 200, 580, 260},
                      // Without a screen there is nothing to bound to but the minimum.
                      SizeCase{"no_screen", 2000, 1500, 0, 0, 2000, 1500}),
    [](const ::testing::TestParamInfo<SizeCase> &info) { return std::string(info.param.name); });

// The window is centred at the size it is shown with.
TEST(StartGeometry, CentresTheBoundedSize)
{
    StartGeometryInput in;
    in.form_width = 65535;
    in.h_form = 65535;
    in.screen_width = 1366;
    in.work_area_width = 1366;
    in.work_area_height = 741;
    in.menu_bar_height = 19;
    const StartGeometry g = computeStartGeometry(in);
    EXPECT_EQ(g.left, 0);
    EXPECT_EQ(g.top, -19);
}

// Scaling replaces the kept size; the shown one is still bounded.
TEST(StartGeometry, BoundsTheScaledSize)
{
    StartGeometryInput in;
    in.yes_mash = true;
    in.edit_up = 255;
    in.menu_bar_height = 20;
    in.screen_width = 1365;
    in.work_area_width = 1365;
    in.work_area_height = 741;
    const StartGeometry g = computeStartGeometry(in);
    EXPECT_EQ(g.form_width, 3124);
    EXPECT_EQ(g.h_form, 2257); // 636 + 636 * 255 / 100
    EXPECT_EQ(g.width, 1365);
    EXPECT_EQ(g.height, 741);
}
