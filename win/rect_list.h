// Program API.
// Rectangle lists: regions of the screen as singly linked lists of
// rectangles that don't overlap. Rectangles are never merged.
#pragma once

#include <cstdint>

namespace brimsett {

// ---- Records ---------------------------------------------------------------

// Half-open: covers the columns x to x + width − 1 and the rows y to
// y + height − 1, screen coordinates.
struct Rect {
    int16_t x, y;
    int16_t width, height;
    Rect* next;  // null at the end of the list
};

// The first node, or null for the empty region. A list owns its nodes (each
// from xalloc) and is released only as a whole, with free_rect_list.
using RectList = Rect*;

// ---- Building and releasing ------------------------------------------------

RectList create_rect(int16_t x, int16_t y, int16_t width, int16_t height);
// A new node in front of list; the new head.
RectList push_rect(RectList list, int16_t x, int16_t y, int16_t width, int16_t height);
void free_rect_list(RectList list);
// The same rectangles in the same order.
RectList copy_rect_list(RectList list);

// ---- Region operations -----------------------------------------------------

// The keep flag: 0 hands the input list over, to be reused in the result or
// released; any other value leaves it to the caller, unchanged.

// The region minus the rectangle. For each input rectangle in turn, its
// pieces above, left, right and below the cut are pushed at the head, so the
// result lists the last input rectangle's pieces first, each rectangle's in
// the order above, left, right, below.
RectList subtract_rect(RectList list, uint16_t keep, int16_t x, int16_t y, int16_t width,
                       int16_t height);
// The region clipped to the rectangle, in reverse order of the input.
RectList intersect_rect(RectList list, uint16_t keep, int16_t x, int16_t y, int16_t width,
                        int16_t height);
// Region a minus every rectangle of b, cut in b's order.
RectList subtract_rect_list(RectList a, uint16_t keep_a, RectList b, uint16_t keep_b);

}  // namespace brimsett
