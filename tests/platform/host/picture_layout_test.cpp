// Where the picture goes: the desktop's whole scales, letterboxed; the
// page's fill of the binding side, whole where a whole scale fills 90 %,
// sharp bilinear otherwise; the page's zoomed view; and positions mapped
// both ways.
#include <brimsett/platform/host/picture_layout.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace brimsett {

namespace {

struct LayoutCase {
    int width, height;            // the drawable area
    int x, y, shown_w, shown_h;   // where the picture goes, and its size
    int scale;
};

void expect_layout(const PictureLayout& layout, const LayoutCase& c) {
    EXPECT_EQ(layout.x, c.x) << c.width << " x " << c.height;
    EXPECT_EQ(layout.y, c.y) << c.width << " x " << c.height;
    EXPECT_EQ(layout.width, c.shown_w) << c.width << " x " << c.height;
    EXPECT_EQ(layout.height, c.shown_h) << c.width << " x " << c.height;
    EXPECT_EQ(layout.scale, c.scale) << c.width << " x " << c.height;
}

class WholeScaleLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(WholeScaleLayout, LargestWholeScaleCentred) {
    const LayoutCase& c = GetParam();
    PictureLayout layout = layout_picture(c.width, c.height, PictureFit::whole_scale);
    expect_layout(layout, c);
    EXPECT_TRUE(is_whole_scale(layout));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WholeScaleLayout,
                         testing::Values(LayoutCase{640, 480, 0, 0, 640, 480, 1},
                                         LayoutCase{1920, 1080, 320, 60, 1280, 960, 2},
                                         LayoutCase{1920, 1440, 0, 0, 1920, 1440, 3},
                                         LayoutCase{1279, 2000, 319, 760, 640, 480, 1},
                                         LayoutCase{700, 500, 30, 10, 640, 480, 1},
                                         // Smaller than the picture: scale 1, cut off.
                                         LayoutCase{500, 400, -70, -40, 640, 480, 1}));

class FillLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(FillLayout, FillsTheBindingSide) {
    const LayoutCase& c = GetParam();
    expect_layout(layout_picture(c.width, c.height, PictureFit::fill), c);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FillLayout,
    testing::Values(
        // Density-1 laptops, the stage below the page's header: too small
        // for scale 2, the exact fit drawn from scale 2.
        LayoutCase{1280, 730, 153, 0, 973, 730, 2}, LayoutCase{1366, 711, 209, 0, 948, 711, 2},
        LayoutCase{1440, 843, 158, 0, 1124, 843, 2},
        // The same laptop in full screen: the picture grows with the stage.
        LayoutCase{1280, 800, 107, 0, 1066, 800, 2},
        // Exact fits stay whole.
        LayoutCase{640, 480, 0, 0, 640, 480, 1}, LayoutCase{1280, 960, 0, 0, 1280, 960, 2},
        // A whole scale filling 90 % of the binding side is kept; one less
        // than that gives way to the exact fit.
        LayoutCase{2560, 1600, 320, 80, 1920, 1440, 3},
        LayoutCase{3000, 1066, 860, 53, 1280, 960, 2},
        LayoutCase{3000, 1067, 789, 0, 1422, 1067, 3},
        LayoutCase{1920, 1010, 320, 25, 1280, 960, 2},
        LayoutCase{1920, 1080, 240, 0, 1440, 1080, 3},
        // A phone upright, its width binding.
        LayoutCase{1170, 2300, 0, 711, 1170, 877, 2},
        // Smaller than the picture: shrunk to fit.
        LayoutCase{500, 300, 50, 0, 400, 300, 1}, LayoutCase{320, 1000, 0, 380, 320, 240, 1}));

// Over a spread of areas: the picture lies inside the area, keeps its shape
// to a drawable pixel, reaches at least 90 % of the binding side, and is
// enlarged by the whole scale its smoothing starts from.
TEST(FillLayout, FitsKeepsItsShapeAndFillsNinetyPercent) {
    for (int width = 200; width <= 4000; width += 37) {
        for (int height = 150; height <= 3000; height += 29) {
            PictureLayout layout = layout_picture(width, height, PictureFit::fill);
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            ASSERT_GE(layout.x, 0);
            ASSERT_GE(layout.y, 0);
            ASSERT_LE(layout.x + layout.width, width);
            ASSERT_LE(layout.y + layout.height, height);
            ASSERT_LT(std::abs(layout.width * FRAME_HEIGHT - layout.height * FRAME_WIDTH),
                      FRAME_WIDTH);
            ASSERT_GE(std::max(10 * layout.width - 9 * width, 10 * layout.height - 9 * height),
                      0);
            if (is_whole_scale(layout)) continue;
            ASSERT_EQ(layout.scale, std::max(1, (layout.width + FRAME_WIDTH - 1) / FRAME_WIDTH))
                << "the smallest whole scale at least as large";
        }
    }
}

// ---- The zoomed view ------------------------------------------------------------------

TEST(ZoomRange, WholePictureFingerAndMost) {
    // A phone upright at density 3.
    ZoomRange phone = zoom_range(1170, 2300, 3);
    EXPECT_DOUBLE_EQ(phone.whole, 1170.0 / 640);
    EXPECT_DOUBLE_EQ(phone.close_up, 4.2);
    EXPECT_DOUBLE_EQ(phone.most, 12);
    // A tablet whose whole picture is large enough for a finger already.
    ZoomRange tablet = zoom_range(2048, 1400, 2);
    EXPECT_DOUBLE_EQ(tablet.whole, 1866.0 / 640);
    EXPECT_DOUBLE_EQ(tablet.close_up, tablet.whole);
    EXPECT_DOUBLE_EQ(tablet.most, 8);
}

TEST(ZoomedView, CoversTheAreaWhereItIsLargerAndIsCentredWhereSmaller) {
    // The phone at the finger's scale: the picture is 2688 × 2016, wider
    // than the stage and less high.
    PictureLayout top_left = layout_picture_view(1170, 2300, 3, 4.2, 0, 0);
    expect_layout(top_left, LayoutCase{1170, 2300, 0, 142, 2688, 2016, 5});
    PictureLayout middle = layout_picture_view(1170, 2300, 3, 4.2, 320, 240);
    EXPECT_EQ(middle.x, 585 - 1344);
    EXPECT_EQ(middle.y, 142);
    PictureLayout bottom_right = layout_picture_view(1170, 2300, 3, 4.2, 640, 480);
    EXPECT_EQ(bottom_right.x, 1170 - 2688);
    // A point near the right edge: the view stops at the edge.
    EXPECT_EQ(layout_picture_view(1170, 2300, 3, 4.2, 600, 100).x, 1170 - 2688);
    // At scale 6 both sides are larger than the stage.
    PictureLayout both = layout_picture_view(1170, 2300, 3, 6, 50, 100);
    expect_layout(both, LayoutCase{1170, 2300, 0, 0, 3840, 2880, 6});
    EXPECT_EQ(layout_picture_view(1170, 2300, 3, 6, 200, 250).y, 1150 - 1500);
    EXPECT_EQ(layout_picture_view(1170, 2300, 3, 6, 200, 300).y, 2300 - 2880);
}

TEST(ZoomedView, HeldInsideTheRange) {
    // At or below the whole picture's scale: the whole picture, as the fill shows it.
    for (double scale : {0.0, 1.0, 1170.0 / 640, -3.0}) {
        PictureLayout view = layout_picture_view(1170, 2300, 3, scale, 500, 400);
        PictureLayout fill = layout_picture(1170, 2300, PictureFit::fill);
        EXPECT_EQ(view.x, fill.x) << scale;
        EXPECT_EQ(view.y, fill.y) << scale;
        EXPECT_EQ(view.width, fill.width) << scale;
        EXPECT_EQ(view.scale, fill.scale) << scale;
    }
    // Past the most a pinch gives: the most, here a whole scale.
    PictureLayout most = layout_picture_view(1170, 2300, 3, 50, 320, 240);
    EXPECT_EQ(most.width, 640 * 12);
    EXPECT_TRUE(is_whole_scale(most));
}

// ---- Positions ---------------------------------------------------------------------------

TEST(PicturePositions, DrawablePositionsMapToScreenPixels) {
    PictureLayout layout = layout_picture(1920, 1080, PictureFit::whole_scale);  // 2 at (320, 60)
    ScreenPoint inside = screen_point(layout, 320 + 2 * 100 + 1, 60 + 2 * 50);
    EXPECT_TRUE(inside.on_picture);
    EXPECT_EQ(inside.x, 100);
    EXPECT_EQ(inside.y, 50);

    ScreenPoint last = screen_point(layout, 320 + 1279, 60 + 959);
    EXPECT_TRUE(last.on_picture);
    EXPECT_EQ(last.x, 639);
    EXPECT_EQ(last.y, 479);

    ScreenPoint left_bar = screen_point(layout, 319, 500);
    EXPECT_FALSE(left_bar.on_picture);
    EXPECT_EQ(left_bar.x, 0);
    EXPECT_EQ(left_bar.y, 220);

    ScreenPoint below = screen_point(layout, 2000, 1079);
    EXPECT_FALSE(below.on_picture);
    EXPECT_EQ(below.x, 639);
    EXPECT_EQ(below.y, 479);

    // Smoothed to 973 × 730 at (153, 0): the last drawable column is pixel 639.
    PictureLayout filled = layout_picture(1280, 730, PictureFit::fill);
    EXPECT_EQ(screen_point(filled, 153 + 972, 729).x, 639);
    EXPECT_EQ(screen_point(filled, 153 + 972, 729).y, 479);
    EXPECT_FALSE(screen_point(filled, 153 + 973, 0).on_picture);
}

// Where a nudged pointer puts the host pointer: a drawable position that
// maps back to the same screen pixel, on the picture, at every scale at
// least 1, whole or not.
TEST(PicturePositions, ScreenPixelsMapToDrawablePositionsOnThemselves) {
    const PictureLayout layouts[] = {
        layout_picture(640, 480, PictureFit::whole_scale),
        layout_picture(1920, 1080, PictureFit::whole_scale),
        layout_picture(1920, 1440, PictureFit::whole_scale),
        layout_picture(1280, 730, PictureFit::fill),
        layout_picture(1000, 900, PictureFit::fill),
        layout_picture_view(1170, 2300, 3, 4.2, 320, 240),
    };
    for (const PictureLayout& layout : layouts) {
        for (int x = 0; x < FRAME_WIDTH; ++x) {
            for (int y : {0, 1, 240, 478, 479}) {
                DrawablePoint middle = drawable_point(layout, x, y);
                ScreenPoint back = screen_point(layout, middle.x, middle.y);
                ASSERT_TRUE(back.on_picture);
                ASSERT_EQ(back.x, x) << "width " << layout.width;
                ASSERT_EQ(back.y, y) << "height " << layout.height;
            }
        }
    }
}

}  // namespace

}  // namespace brimsett
