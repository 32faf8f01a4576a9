// Where a host shows the 640 × 480 picture in its drawable area, by the rule
// that host fits it by, and how drawable positions and screen pixels map
// onto each other. The desktop window and the page both take their layout
// from here; only the rule differs.
#pragma once

#include <brimsett/platform/host/frame.h>

namespace brimsett {

// ---- The rules -----------------------------------------------------------------

enum class PictureFit {
    // The desktop window: the largest whole scale that fits, at least 1,
    // centred, the rest left as bars. Every pixel is a square of whole
    // drawable pixels.
    whole_scale,
    // The page: the picture fills the binding side of the area. A whole
    // scale that already fills at least 90 % of it is kept, centred, as
    // the sharpest; otherwise the picture takes the exact fit, drawn sharp:
    // each pixel a square of the next whole scale up, that picture smoothed
    // down to the exact size ("sharp bilinear"), so that every pixel is as
    // wide as every other and only the edges between pixels blend. An area
    // smaller than the picture shrinks it to fit, smoothly.
    fill,
};

struct PictureLayout {
    int x = 0, y = 0;  // drawable pixels, top-left corner of the picture; below 0 where
                       // a zoomed picture runs past the area's top or left edge
    int width = FRAME_WIDTH, height = FRAME_HEIGHT;  // drawable pixels the picture covers
    // Each pixel is drawn as a square of scale × scale first. Where width is
    // FRAME_WIDTH × scale that is the picture; otherwise that enlarged
    // picture is smoothed to width × height.
    int scale = 1;
};

PictureLayout layout_picture(int drawable_width, int drawable_height, PictureFit fit);

// Whether the layout shows every pixel as a square of whole drawable pixels,
// with no smoothing.
bool is_whole_scale(const PictureLayout& layout);

// ---- The page's zoomed view --------------------------------------------------------

// On a touch screen the page lets the player zoom in (a pinch) and move the
// view (two fingers). The view's scales, in drawable pixels a pixel:
struct ZoomRange {
    double whole = 1;     // the whole picture, as PictureFit::fill shows it
    double close_up = 1;  // what a finger needs, or the whole picture where that is larger
    double most = 1;      // as far as a pinch goes
};

// Under a finger every pixel takes at least this many CSS pixels, so that
// the toolkit's smallest targets, 20-pixel cells and menu lines, are 28 CSS
// pixels, about 7 mm, the size a fingertip hits without missing.
constexpr double FINGER_CSS_PIXELS_A_PIXEL = 1.4;
// A pinch zooms in up to this many CSS pixels a pixel.
constexpr double ZOOM_CSS_PIXELS_A_PIXEL = 4.0;

// The range for a drawable area of the given size, density drawable pixels
// a CSS pixel.
ZoomRange zoom_range(int drawable_width, int drawable_height, double density);

// The view at scale drawable pixels a pixel, held inside the zoom range,
// with picture point (centre_x, centre_y) (screen pixels, real) at the
// area's middle, as near as the area allows: along an axis where the
// picture is larger than the area it covers the whole area, and where it is
// smaller it is centred. At the range's whole scale the view is
// layout_picture's PictureFit::fill.
PictureLayout layout_picture_view(int drawable_width, int drawable_height, double density,
                                  double scale, double centre_x, double centre_y);

// ---- Positions ---------------------------------------------------------------------

// The screen pixel under drawable position (x, y), and whether it is on the
// picture at all (not over a bar or outside); off the picture the screen
// position is the nearest edge pixel.
struct ScreenPoint {
    int x = 0, y = 0;
    bool on_picture = false;
};

ScreenPoint screen_point(const PictureLayout& layout, int x, int y);

// The drawable position at the middle of screen pixel (x, y), which
// screen_point maps back to that pixel.
struct DrawablePoint {
    int x = 0, y = 0;
};

DrawablePoint drawable_point(const PictureLayout& layout, int x, int y);

}  // namespace brimsett
