#include <brimsett/win/draw_context.h>

#include <new>

#include <brimsett/base/memory.h>
#include <brimsett/gfx/pointer_safe.h>
#include <brimsett/platform/dos.h>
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

// One level of the climb from a window to the root: the window, and the
// level below it, towards the window whose context is made (null there).
struct Level {
    Window* window;
    const Level* below;
};

// The context of the window at the bottom of the levels under the root at
// top. Its screen position is known first, so the steps run clipped to its
// rectangle from the start; they go down level by level as begin_draw's
// region is defined, each level cutting the siblings in front and clipping
// to the window, the last clip being the region's own (region_steps.h).
static DrawContext* step_down(const Level* top) {
    Window* root = top->window;
    const Level* bottom = top;
    int16_t x = root->x, y = root->y;
    for (const Level* l = top->below; l != nullptr; l = l->below) {
        x = static_cast<int16_t>(x + l->window->x);
        y = static_cast<int16_t>(y + l->window->y);
        bottom = l;
    }
    Window* window = bottom->window;
    RegionSteps* region = start_region_steps(root->x, root->y, root->width, root->height, x, y,
                                             window->width, window->height);
    int16_t origin_x = root->x, origin_y = root->y;
    for (const Level* l = top; l->below != nullptr && !region_steps_empty(region); l = l->below) {
        Window* child = l->below->window;
        for (Window* front = l->window->first_child;
             front != child && !region_steps_empty(region); front = front->next) {
            if (front->visible == 0) continue;
            subtract_step(region, static_cast<int16_t>(origin_x + front->x),
                          static_cast<int16_t>(origin_y + front->y), front->width, front->height);
        }
        origin_x = static_cast<int16_t>(origin_x + child->x);
        origin_y = static_cast<int16_t>(origin_y + child->y);
        if (l->below->below != nullptr)
            intersect_step(region, origin_x, origin_y, child->width, child->height);
    }
    return create_draw_context(screen_bitmap(), clipped_rect_list(region), x, y);
}

// Climbs from the window to the root, each parent found once (a walk over
// the siblings in front), and makes the context from there; null as soon
// as a window on the way is hidden or has no parent.
static DrawContext* climb(Window* window, const Level* below) {
    if (window->visible == 0) return nullptr;
    Level level{window, below};
    if (window == root_window()) return step_down(&level);
    Window* parent = window_parent(window);
    if (parent == nullptr) return nullptr;
    return climb(parent, &level);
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
    if (window == root_window() && window->visible != 0) {
        return create_draw_context(screen_bitmap(),
                                   create_rect(window->x, window->y, window->width, window->height),
                                   window->x, window->y);
    }
    return climb(window, nullptr);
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
