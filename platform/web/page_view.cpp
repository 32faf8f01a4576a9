// The picture's layout and its sharp drawing, for the page's script
// (view.js): the page's rule and its zoomed view, from the layout the
// desktop window's rule lives beside (platform/host/picture_layout.h). The
// script calls these while the program waits; they touch nothing of the
// machine.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <brimsett/platform/host/picture_layout.h>
#include <brimsett/platform/host/sharp_picture.h>

namespace {

// The picture as the stage shows it now.
struct StageView {
    brimsett::PictureLayout layout;
    brimsett::DrawableRect shown;   // the part of the stage the picture covers
    std::vector<uint32_t> drawing;  // shown.width × shown.height RGBA pixels, when not whole
};

StageView stage_view;

// What the script reads back, in order: the layout's x, y, width, height
// and scale, 1 where the scale is whole, the shown part's x, y, width and
// height, and the address of the drawing.
int32_t layout_words[11];
// The zoom range's whole, close-up and most scales.
double range_numbers[3];
// The part of the drawing drawn last: x, y, width, height.
int32_t drawn_words[4];

}  // namespace

// Lays the picture out on a stage of width × height device pixels, density
// device pixels a CSS pixel: at scale device pixels a pixel with picture
// point (centre_x, centre_y) at the stage's middle where the player zoomed
// in, or, for a scale of 0, the whole picture.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* page_layout_picture(int width, int height,
                                                                   double density, double scale,
                                                                   double centre_x,
                                                                   double centre_y) {
    StageView& view = stage_view;
    view.layout = brimsett::layout_picture_view(width, height, density, scale, centre_x, centre_y);
    view.shown = brimsett::picture_in_area(view.layout, width, height);
    bool whole = brimsett::is_whole_scale(view.layout);
    // A whole scale is the page's to copy from its own 640 × 480 canvas.
    if (whole) {
        std::vector<uint32_t>().swap(view.drawing);
    } else {
        view.drawing.assign(std::size_t(view.shown.width) * std::size_t(view.shown.height), 0);
    }
    const int32_t words[] = {view.layout.x,     view.layout.y,     view.layout.width,
                             view.layout.height, view.layout.scale, whole ? 1 : 0,
                             view.shown.x,      view.shown.y,      view.shown.width,
                             view.shown.height,
                             static_cast<int32_t>(reinterpret_cast<uintptr_t>(view.drawing.data()))};
    std::copy(std::begin(words), std::end(words), layout_words);
    return layout_words;
}

// The scales the player zooms between on that stage, device pixels a pixel.
extern "C" EMSCRIPTEN_KEEPALIVE const double* page_zoom_range(int width, int height,
                                                              double density) {
    brimsett::ZoomRange range = brimsett::zoom_range(width, height, density);
    range_numbers[0] = range.whole;
    range_numbers[1] = range.close_up;
    range_numbers[2] = range.most;
    return range_numbers;
}

// Draws what picture pixels [left, right) × [top, bottom) of pixels (640 ×
// 480 RGBA) reach in the drawing, smoothed sharp; returns where, in the
// drawing.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* page_draw_picture(const uint32_t* pixels, int left,
                                                                 int top, int right, int bottom) {
    StageView& view = stage_view;
    brimsett::DrawableRect drawn;
    if (!view.drawing.empty())
        drawn = brimsett::draw_sharp_picture(pixels, view.layout, view.shown, view.drawing.data(),
                                             left, top, right, bottom);
    drawn_words[0] = drawn.x;
    drawn_words[1] = drawn.y;
    drawn_words[2] = drawn.width;
    drawn_words[3] = drawn.height;
    return drawn_words;
}
