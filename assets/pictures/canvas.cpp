/*
 * Builds pictures in memory by testing pixel centres against simple geometry, then shades and
 * saves them. A shape usually starts as a transparent picture, is filled with one flat colour, and
 * gets its outline and gradient from a second pass that tells shape from ground by transparency
 * alone. Finished pieces can be pasted onto larger pictures, where their transparent pixels leave
 * the ground showing. Each new picture belongs to the caller until it is freed or handed to the
 * writer.
 */
#include "assets/pictures/canvas.h"

#include <algorithm>
#include <cmath>

#include <brimsett/gfx/bmp.h>
#include <brimsett/gfx/display.h>
#include <brimsett/gfx/primitives.h>

namespace tarvolin {
using namespace brimsett;

// ---- Colours ------------------------------------------------------------------

uint16_t cube(int red_level, int green_level, int blue_level) {
    // Level 5 reaches 255, the full component: levels (3, 4, 5) become (153, 204, 255).
    return rgb_to_index(static_cast<uint16_t>(51 * red_level),
                        static_cast<uint16_t>(51 * green_level),
                        static_cast<uint16_t>(51 * blue_level));
}

// Rounding can give two neighbouring shades the same cube colour, and such repeats are dropped, so
// the ramp's length depends on the hue. Green (0, 4, 0) has darks 0.8, 1.6, 2.4, 3.2 and 4, which
// round to 1, 2, 2, 3 and 4: four steps, with full_index 3. Black has a single dark step and
// full_index 0.
Ramp hue_ramp(int red_level, int green_level, int blue_level, int* full_index) {
    Ramp ramp;
    auto add = [&ramp](double r, double g, double b) {
        uint16_t colour = cube(static_cast<int>(std::lround(r)), static_cast<int>(std::lround(g)),
                               static_cast<int>(std::lround(b)));
        if (ramp.steps.empty() || ramp.steps.back() != colour) ramp.steps.push_back(colour);
    };
    // Darks: the colour scaled down towards black.
    for (int k = 1; k <= 5; ++k)
        add(red_level * k / 5.0, green_level * k / 5.0, blue_level * k / 5.0);
    *full_index = static_cast<int>(ramp.steps.size()) - 1;
    // Lights: the colour mixed with white.
    for (int m = 1; m <= 5; ++m)
        add(red_level + (5 - red_level) * m / 5.0, green_level + (5 - green_level) * m / 5.0,
            blue_level + (5 - blue_level) * m / 5.0);
    return ramp;
}

// The ramp must have at least one step. Callers may overshoot either end, as the tile outline does
// at full − 2.6 when full is 0; the clamp then gives the first step.
uint16_t ramp_step(const Ramp& ramp, double level) {
    double last = static_cast<double>(ramp.steps.size() - 1);
    return ramp.steps[static_cast<size_t>(std::lround(std::clamp(level, 0.0, last)))];
}

// ---- Pictures -----------------------------------------------------------------

Bitmap* new_picture(int16_t width, int16_t height, uint16_t colour) {
    Bitmap* picture = create_bitmap(width, height);
    fill_rect_raw(picture, 0, 0, width, height, colour);
    return picture;
}

void set_pixel(Bitmap* picture, int x, int y, uint16_t colour) {
    fill_area(picture, x, y, 1, 1, colour);
}

void fill_area(Bitmap* picture, int x, int y, int width, int height, uint16_t colour) {
    fill_rect_raw(picture, static_cast<int16_t>(x), static_cast<int16_t>(y),
                  static_cast<int16_t>(width), static_cast<int16_t>(height), colour);
}

void paste_picture(Bitmap* picture, const Bitmap* source, int x, int y) {
    copy_bitmap_raw(picture, static_cast<int16_t>(x), static_cast<int16_t>(y), source->width,
                    source->height, source, 0, 0);
}

uint16_t pixel_at(const Bitmap* picture, int x, int y) {
    // Treating the outside as transparent lets shade_shape ask for neighbours beyond the edge
    // without checks of its own.
    if (x < 0 || y < 0 || x >= picture->width || y >= picture->height) return TRANSPARENT_INDEX;
    return get_pixel(picture, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

Bitmap* cut_picture(const Bitmap* source, int x, int y, int width, int height) {
    // Filled first, because the keyed copy leaves transparent pixels alone.
    Bitmap* piece =
        new_picture(static_cast<int16_t>(width), static_cast<int16_t>(height), TRANSPARENT_INDEX);
    copy_bitmap_raw(piece, 0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height), source,
                    static_cast<int16_t>(x), static_cast<int16_t>(y));
    return piece;
}

void draw_art(Bitmap* picture, int x, int y, const std::vector<const char*>& art,
              std::initializer_list<ArtColour> legend) {
    // Rows may differ in length, since each ends at its own terminator. The legend is searched to
    // its end, so the last entry for a repeated symbol wins.
    for (size_t r = 0; r < art.size(); ++r)
        for (int c = 0; art[r][c] != '\0'; ++c)
            for (const ArtColour& entry : legend)
                if (entry.symbol == art[r][c])
                    set_pixel(picture, x + c, y + static_cast<int>(r), entry.colour);
}

void fill_polygon(Bitmap* picture, const std::vector<Point>& corners, uint16_t colour) {
    for (int y = 0; y < picture->height; ++y) {
        double cy = y + 0.5;
        for (int x = 0; x < picture->width; ++x) {
            double cx = x + 0.5;
            // Even-odd rule over the edges crossing the pixel centre's row.
            bool inside = false;
            // j trails i by one corner and starts at the last, which closes the polygon. With no
            // corners the loop doesn't run and nothing is filled.
            for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
                const Point& a = corners[i];
                const Point& b = corners[j];
                // Only edges with ends on different sides of the row count, which also keeps level
                // edges out of the division. Each crossing to the right flips the state: between
                // sides at x = 2 and x = 6, a centre at 3.5 meets one and is inside, while one at
                // 1.5 meets both and is outside.
                if ((a.y > cy) != (b.y > cy) && cx < (b.x - a.x) * (cy - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            if (inside) set_pixel(picture, x, y, colour);
        }
    }
}

void draw_thick_line(Bitmap* picture, Point a, Point b, double half_width, uint16_t colour) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double length_squared = dx * dx + dy * dy;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) {
            double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
            // t is the nearest point's position along the segment, 0 at a and 1 at b. Clamping it
            // rounds the ends: from (0, 0) to (10, 0), a centre at (12.5, 0.5) gets t = 1 and
            // squared distance 6.5, so a half width of 3 covers it. A segment of no length becomes
            // a disc.
            double t =
                length_squared > 0 ? std::clamp((px * dx + py * dy) / length_squared, 0.0, 1.0) : 0;
            double ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= half_width * half_width) set_pixel(picture, x, y, colour);
        }
}

void draw_ring(Bitmap* picture, Point centre, double inner, double outer, uint16_t colour) {
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) {
            // Both radii are inclusive, and an inner radius of 0 gives a filled disc.
            double d = std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y);
            if (d >= inner && d <= outer) set_pixel(picture, x, y, colour);
        }
}

void shade_shape(Bitmap* shape, const Ramp& ramp, double top_level, double bottom_level,
                 uint16_t outline) {
    // These start as an empty range, so bottom stays −1 if no pixel is opaque and the picture is
    // left unchanged.
    int top = shape->height, bottom = -1;
    for (int y = 0; y < shape->height; ++y)
        for (int x = 0; x < shape->width; ++x)
            if (pixel_at(shape, x, y) != TRANSPARENT_INDEX) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (bottom < 0) return;
    // Decide every pixel from the shape as drawn, before any is changed.
    std::vector<uint16_t> shaded(static_cast<size_t>(shape->width * shape->height));
    for (int y = 0; y < shape->height; ++y)
        for (int x = 0; x < shape->width; ++x) {
            uint16_t& out = shaded[static_cast<size_t>(y * shape->width + x)];
            out = TRANSPARENT_INDEX;
            if (pixel_at(shape, x, y) == TRANSPARENT_INDEX) continue;
            // Diagonal neighbours don't count, which keeps the outline thin at stepped edges.
            bool border = pixel_at(shape, x - 1, y) == TRANSPARENT_INDEX ||
                          pixel_at(shape, x + 1, y) == TRANSPARENT_INDEX ||
                          pixel_at(shape, x, y - 1) == TRANSPARENT_INDEX ||
                          pixel_at(shape, x, y + 1) == TRANSPARENT_INDEX;
            // A shape one row high takes top_level, avoiding a division by zero. For rows 4 to 14
            // with levels 7 to 3.5, row 9 is halfway, at level 5.25, and takes step 5.
            double along = bottom > top ? static_cast<double>(y - top) / (bottom - top) : 0;
            out =
                border ? outline : ramp_step(ramp, top_level + (bottom_level - top_level) * along);
        }
    for (int y = 0; y < shape->height; ++y)
        for (int x = 0; x < shape->width; ++x)
            set_pixel(shape, x, y, shaded[static_cast<size_t>(y * shape->width + x)]);
}

// ---- Files ---------------------------------------------------------------------

void write_picture(Bitmap* picture, const char* dos_path) {
    // Releasing the picture here lets callers pass a newly made one directly; one that is still
    // needed must not be passed.
    save_bmp(picture, dos_path);
    free_bitmap(picture);
}

}  // namespace tarvolin
