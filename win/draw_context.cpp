#include <brimsett/win/draw_context.h>

#include <new>

#include <brimsett/gfx/pointer_safe.h>
#include <brimsett/platform/dos.h>
#include <brimsett/win/memory.h>
#include <brimsett/win/region_steps.h>

namespace brimsett {

// ---- Making and releasing --------------------------------------------------

DrawContext* create_draw_context(Bitmap* bitmap, Rect* rects, int16_t x, int16_t y) {
    auto* context = new (xalloc(sizeof(DrawContext))) DrawContext;
    context->bitmap = bitmap;
    context->rects = rects;
    context->x = x;
    context->y = y;
    return context;
}

void end_draw(DrawContext* context) {
    free_rect_list(context->rects);
    heap_release(context);
}

DrawContext* set_context_origin(DrawContext* context, Window* window) {
    context->x = 0;
    context->y = 0;
    window_to_screen(window, &context->x, &context->y);
    return context;
}

// The steps of begin_draw's region from the root down to window, without
// the last clip to window's own rectangle; returns window's screen position
// in x and y as the levels add it up.
static void step_down(Window* window, RegionSteps* region, int16_t* x, int16_t* y) {
    Window* parent = window_parent(window);
    if (parent == root_window()) {
        *x = parent->x;
        *y = parent->y;
    } else {
        step_down(parent, region, x, y);
        intersect_step(region, *x, *y, parent->width, parent->height);
    }
    for (Window* front = parent->first_child; front != window && !region_steps_empty(region);
         front = front->next) {
        if (front->visible == 0) continue;
        subtract_step(region, static_cast<int16_t>(*x + front->x),
                      static_cast<int16_t>(*y + front->y), front->width, front->height);
    }
    *x = static_cast<int16_t>(*x + window->x);
    *y = static_cast<int16_t>(*y + window->y);
}

// The region is built from the root down:
// 1. the root's context covers its own rectangle, the whole screen;
// 2. each level below starts from the parent's region, loses the rectangle
//    of every visible sibling in front of the window, moves its origin to
//    the window and is clipped to the window's rectangle.
// Hidden siblings cut nothing, as in painting and in the hit test.
//
// The steps run clipped to the window's own rectangle from the start (see
// region_steps.h), so each of them handles only pieces of the window, not
// the whole screen less every window above; once nothing is left, the
// siblings further down are not looked at.
DrawContext* begin_draw(Window* window) {
    if (window->visible == 0) return nullptr;
    Window* root = root_window();
    if (window == root) {
        return create_draw_context(screen_bitmap(),
                                   create_rect(window->x, window->y, window->width, window->height),
                                   window->x, window->y);
    }
    // Nothing is seen of a window under a hidden ancestor, or one outside
    // the tree.
    for (Window* w = window; w != root; w = window_parent(w)) {
        if (w->visible == 0 || window_parent(w) == nullptr) return nullptr;
    }
    if (root->visible == 0) return nullptr;

    int16_t x = 0, y = 0;
    window_to_screen(window, &x, &y);
    RegionSteps* region = start_region_steps(root->x, root->y, root->width, root->height, x, y,
                                             window->width, window->height);
    int16_t level_x, level_y;
    step_down(window, region, &level_x, &level_y);
    return create_draw_context(screen_bitmap(), clipped_rect_list(region), x, y);
}

// ---- Drawing ---------------------------------------------------------------

// Calls draw (X, Y, W, H, cut x, cut y) once for each rectangle of the region
// that the window rectangle (x, y, width, height) meets, with the piece inside
// it in screen coordinates and how far that piece's left and top edges lie
// inside the unclipped rectangle. The region's rectangles do not overlap, so
// no pixel is drawn twice.
template <typename Draw>
static void for_each_piece(const DrawContext* context, int16_t x, int16_t y, int16_t width,
                           int16_t height, Draw draw) {
    for (const Rect* r = context->rects; r != nullptr; r = r->next) {
        auto piece_x = static_cast<int16_t>(context->x + x);
        int16_t piece_width = width;
        int16_t cut_x =
            clip_span(&piece_x, &piece_width, r->x, static_cast<int16_t>(r->x + r->width));
        auto piece_y = static_cast<int16_t>(context->y + y);
        int16_t piece_height = height;
        int16_t cut_y =
            clip_span(&piece_y, &piece_height, r->y, static_cast<int16_t>(r->y + r->height));
        if (piece_width > 0 && piece_height > 0) {
            draw(piece_x, piece_y, piece_width, piece_height, cut_x, cut_y);
        }
    }
}

void dc_fill_rect(DrawContext* context, int16_t x, int16_t y, int16_t width, int16_t height,
                  uint16_t colour) {
    for_each_piece(context, x, y, width, height,
                   [&](int16_t px, int16_t py, int16_t pw, int16_t ph, int16_t, int16_t) {
                       fill_rect(context->bitmap, px, py, pw, ph, colour);
                   });
}

void dc_draw_mono(DrawContext* context, int16_t x, int16_t y, int16_t width, int16_t height,
                  const MonoBitmap* mono, int16_t source_x, int16_t source_y, uint16_t colour) {
    for_each_piece(
        context, x, y, width, height,
        [&](int16_t px, int16_t py, int16_t pw, int16_t ph, int16_t cut_x, int16_t cut_y) {
            draw_mono(context->bitmap, px, py, pw, ph, mono, static_cast<int16_t>(source_x + cut_x),
                      static_cast<int16_t>(source_y + cut_y), colour);
        });
}

void dc_copy_bitmap(DrawContext* context, int16_t x, int16_t y, int16_t width, int16_t height,
                    const Bitmap* source, int16_t source_x, int16_t source_y) {
    for_each_piece(
        context, x, y, width, height,
        [&](int16_t px, int16_t py, int16_t pw, int16_t ph, int16_t cut_x, int16_t cut_y) {
            copy_bitmap(context->bitmap, px, py, pw, ph, source,
                        static_cast<int16_t>(source_x + cut_x),
                        static_cast<int16_t>(source_y + cut_y));
        });
}

void dc_tile_bitmap(DrawContext* context, int16_t x, int16_t y, int16_t width, int16_t height,
                    const Bitmap* source, int16_t source_x, int16_t source_y, int16_t source_width,
                    int16_t source_height, int16_t phase_x, int16_t phase_y) {
    for_each_piece(
        context, x, y, width, height,
        [&](int16_t px, int16_t py, int16_t pw, int16_t ph, int16_t cut_x, int16_t cut_y) {
            tile_bitmap(context->bitmap, px, py, pw, ph, source, source_x, source_y, source_width,
                        source_height, static_cast<int16_t>(phase_x + cut_x),
                        static_cast<int16_t>(phase_y + cut_y));
        });
}

}  // namespace brimsett
