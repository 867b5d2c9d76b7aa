#include "model/start_geometry.h"

#include <gtest/gtest.h>

TEST(StartGeometry, HalfRoundsToEven)
{
    EXPECT_EQ(HalfRoundEven(4), 2);
    EXPECT_EQ(HalfRoundEven(3), 2);   // 1.5
    EXPECT_EQ(HalfRoundEven(5), 2);   // 2.5
    EXPECT_EQ(HalfRoundEven(7), 4);   // 3.5
    EXPECT_EQ(HalfRoundEven(-3), -2); // -1.5
    EXPECT_EQ(HalfRoundEven(-5), -2); // -2.5
    EXPECT_EQ(HalfRoundEven(-4), -2);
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
    const StartGeometry g = ComputeStartGeometry(in);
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
    const StartGeometry g = ComputeStartGeometry(in);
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
    const StartGeometry g = ComputeStartGeometry(in);
    EXPECT_EQ(g.form_width, 880 + 880 * 255 / 100);
    EXPECT_EQ(g.h_form, 65535);
}
