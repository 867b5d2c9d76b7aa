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

TEST(StartGeometry, CentresTheStoredSize)
{
    StartGeometryInput in;
    in.screen_width = 1365;
    in.work_area_height = 741;
    in.menu_bar_height = 20;
    const StartGeometry g = ComputeStartGeometry(in);
    EXPECT_EQ(g.form_width, 880);
    EXPECT_EQ(g.h_form, 550);
    EXPECT_EQ(g.left, 242);         // 682.5 - 440 = 242.5 -> 242
    EXPECT_EQ(g.top, 96 - 20);      // 370.5 - 275 = 95.5 -> 96
}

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
