#include <brimsett/platform/host/picture_layout.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace brimsett {

namespace {

PictureLayout centred(int drawable_width, int drawable_height, int width, int height, int scale) {
    PictureLayout layout;
    layout.width = width;
    layout.height = height;
    layout.scale = scale;
    layout.x = (drawable_width - width) / 2;
    layout.y = (drawable_height - height) / 2;
    return layout;
}

PictureLayout whole_scale_layout(int drawable_width, int drawable_height, int scale) {
    return centred(drawable_width, drawable_height, FRAME_WIDTH * scale, FRAME_HEIGHT * scale,
                   scale);
}

PictureLayout fill_layout(int drawable_width, int drawable_height) {
    int width = std::max(drawable_width, 1);
    int height = std::max(drawable_height, 1);
    // The binding side: the one the picture reaches first as it grows.
    bool width_binds =
        int64_t{width} * FRAME_HEIGHT <= int64_t{height} * FRAME_WIDTH;
    int binding = width_binds ? width : height;
    int picture_side = width_binds ? FRAME_WIDTH : FRAME_HEIGHT;
    int whole = binding / picture_side;
    if (whole >= 1 && 10 * whole * picture_side >= 9 * binding)
        return whole_scale_layout(drawable_width, drawable_height, whole);
    int exact_width = width_binds ? width : int(int64_t{height} * FRAME_WIDTH / FRAME_HEIGHT);
    int exact_height = width_binds ? int(int64_t{width} * FRAME_HEIGHT / FRAME_WIDTH) : height;
    int scale = std::max(1, (binding + picture_side - 1) / picture_side);
    return centred(drawable_width, drawable_height, exact_width, exact_height, scale);
}

// Where a picture of size drawable pixels along one axis, whose point
// centre (drawable pixels from its start) is wanted at the area's middle,
// begins.
int place_along(int area, int size, double centre) {
    if (size <= area) return (area - size) / 2;
    long start = std::lround(area / 2.0 - centre);
    return static_cast<int>(std::clamp<long>(start, long{area} - size, 0));
}

}  // namespace

PictureLayout layout_picture(int drawable_width, int drawable_height, PictureFit fit) {
    if (fit == PictureFit::fill) return fill_layout(drawable_width, drawable_height);
    int scale = std::max(
        1, std::min(drawable_width / FRAME_WIDTH, drawable_height / FRAME_HEIGHT));
    return whole_scale_layout(drawable_width, drawable_height, scale);
}

bool is_whole_scale(const PictureLayout& layout) {
    return layout.width == FRAME_WIDTH * layout.scale &&
           layout.height == FRAME_HEIGHT * layout.scale;
}

ZoomRange zoom_range(int drawable_width, int drawable_height, double density) {
    if (!(density > 0)) density = 1;
    ZoomRange range;
    range.whole = double(fill_layout(drawable_width, drawable_height).width) / FRAME_WIDTH;
    range.close_up = std::max(range.whole, FINGER_CSS_PIXELS_A_PIXEL * density);
    range.most = std::max(range.close_up, ZOOM_CSS_PIXELS_A_PIXEL * density);
    return range;
}

PictureLayout layout_picture_view(int drawable_width, int drawable_height, double density,
                                  double scale, double centre_x, double centre_y) {
    ZoomRange range = zoom_range(drawable_width, drawable_height, density);
    // Not above the whole picture's scale (or not a number): the whole picture.
    if (!(scale > range.whole)) return fill_layout(drawable_width, drawable_height);
    scale = std::min(scale, range.most);
    PictureLayout layout;
    double nearest_whole = std::round(scale);
    if (std::abs(scale - nearest_whole) < 1e-6) {
        layout.scale = static_cast<int>(nearest_whole);
        layout.width = FRAME_WIDTH * layout.scale;
        layout.height = FRAME_HEIGHT * layout.scale;
    } else {
        layout.scale = static_cast<int>(std::ceil(scale));
        layout.width = static_cast<int>(std::lround(FRAME_WIDTH * scale));
        layout.height = static_cast<int>(std::lround(FRAME_HEIGHT * scale));
    }
    if (!std::isfinite(centre_x)) centre_x = FRAME_WIDTH / 2.0;
    if (!std::isfinite(centre_y)) centre_y = FRAME_HEIGHT / 2.0;
    layout.x = place_along(drawable_width, layout.width, centre_x * layout.width / FRAME_WIDTH);
    layout.y =
        place_along(drawable_height, layout.height, centre_y * layout.height / FRAME_HEIGHT);
    return layout;
}

ScreenPoint screen_point(const PictureLayout& layout, int x, int y) {
    int dx = x - layout.x;
    int dy = y - layout.y;
    ScreenPoint point;
    point.on_picture = dx >= 0 && dy >= 0 && dx < layout.width && dy < layout.height;
    point.x = std::clamp(dx * FRAME_WIDTH / layout.width, 0, FRAME_WIDTH - 1);
    point.y = std::clamp(dy * FRAME_HEIGHT / layout.height, 0, FRAME_HEIGHT - 1);
    return point;
}

namespace {

// The drawable offset nearest the middle of pixel index along an axis the
// picture spans size drawable pixels of, that still maps back to index:
// where a pixel is less than two drawable pixels wide the middle may fall
// on the pixel before, and its first drawable pixel is taken instead.
int middle_of_pixel(int index, int size, int pixels) {
    int middle = int((int64_t{2} * index + 1) * size / (2 * pixels));
    if (middle * pixels / size < index) middle = int((int64_t{index} * size + pixels - 1) / pixels);
    return middle;
}

}  // namespace

DrawablePoint drawable_point(const PictureLayout& layout, int x, int y) {
    return {layout.x + middle_of_pixel(x, layout.width, FRAME_WIDTH),
            layout.y + middle_of_pixel(y, layout.height, FRAME_HEIGHT)};
}

}  // namespace brimsett
