// Rectangle lists. All arithmetic and comparisons are 16-bit signed.
#include <brimsett/win/rect_list.h>

#include <algorithm>

#include <brimsett/base/memory.h>
#include <brimsett/platform/dos.h>

namespace brimsett {

// ---- Building and releasing ------------------------------------------------

RectList push_rect(RectList list, int16_t x, int16_t y, int16_t width, int16_t height) {
    auto* rect = static_cast<Rect*>(xalloc(sizeof(Rect)));
    rect->x = x;
    rect->y = y;
    rect->width = width;
    rect->height = height;
    rect->next = list;
    return rect;
}

RectList create_rect(int16_t x, int16_t y, int16_t width, int16_t height) {
    return push_rect(nullptr, x, y, width, height);
}

// Head first, one node after another: no caller can tell the order, and a
// long list needs no recursion as deep as itself.
void free_rect_list(RectList list) {
    while (list != nullptr) {
        Rect* next = list->next;
        heap_release(list);
        list = next;
    }
}

RectList copy_rect_list(RectList list) {
    RectList copy = nullptr;
    Rect** tail = &copy;
    for (Rect* rect = list; rect != nullptr; rect = rect->next) {
        *tail = create_rect(rect->x, rect->y, rect->width, rect->height);
        tail = &(*tail)->next;
    }
    return copy;
}

// ---- Region operations -----------------------------------------------------

static int16_t end_of(int16_t start, int16_t size) {
    return static_cast<int16_t>(start + size);
}
static int16_t span(int16_t from, int16_t to) {
    return static_cast<int16_t>(to - from);
}

// With keep 0 each input node becomes the first piece cut from it, or is
// released when nothing is left of it: a cut that misses most of a long list
// turns it round without a single allocation.
RectList subtract_rect(RectList list, uint16_t keep, int16_t x, int16_t y, int16_t width,
                       int16_t height) {
    // A cut of negative size covers nothing. Taken as it stands, its left and
    // right pieces (or its above and below pieces) would overlap, so it is cut
    // as a cut of size 0 at the same corner: the pieces tile the input.
    width = std::max<int16_t>(width, 0);
    height = std::max<int16_t>(height, 0);
    const int16_t cut_right = end_of(x, width);
    const int16_t cut_bottom = end_of(y, height);

    RectList result = nullptr;
    Rect* p = list;
    while (p != nullptr) {
        Rect* const next = p->next;
        const int16_t left = p->x, top = p->y, p_width = p->width;
        const int16_t right = end_of(left, p_width);
        const int16_t bottom = end_of(top, p->height);
        Rect* spare = keep == 0 ? p : nullptr;
        auto push = [&](int16_t px, int16_t py, int16_t pw, int16_t ph) {
            if (spare == nullptr) {
                result = push_rect(result, px, py, pw, ph);
                return;
            }
            *spare = Rect{px, py, pw, ph, result};
            result = spare;
            spare = nullptr;
        };

        const int16_t below_top = std::max(top, cut_bottom);
        if (below_top < bottom) push(left, below_top, p_width, span(below_top, bottom));

        const int16_t band_top = std::max(top, y);
        const int16_t band_bottom = std::min(bottom, cut_bottom);
        if (band_top < band_bottom) {
            const int16_t band_height = span(band_top, band_bottom);
            const int16_t right_left = std::max(left, cut_right);
            if (right_left < right) push(right_left, band_top, span(right_left, right), band_height);
            const int16_t left_right = std::min(right, x);
            if (left < left_right) push(left, band_top, span(left, left_right), band_height);
        }

        const int16_t above_bottom = std::min(bottom, y);
        if (top < above_bottom) push(left, top, p_width, span(top, above_bottom));

        if (spare != nullptr) heap_release(spare);
        p = next;
    }
    return result;
}

RectList intersect_rect(RectList list, uint16_t keep, int16_t x, int16_t y, int16_t width,
                        int16_t height) {
    const int16_t clip_right = end_of(x, width);
    const int16_t clip_bottom = end_of(y, height);
    RectList result = nullptr;
    for (Rect* p = list; p != nullptr; p = p->next) {
        const int16_t top = std::max(p->y, y);
        const int16_t bottom = std::min(end_of(p->y, p->height), clip_bottom);
        if (top >= bottom) continue;
        const int16_t left = std::max(p->x, x);
        const int16_t right = std::min(end_of(p->x, p->width), clip_right);
        if (left >= right) continue;
        result = push_rect(result, left, top, span(left, right), span(top, bottom));
    }
    if (keep == 0) free_rect_list(list);
    return result;
}

RectList subtract_rect_list(RectList a, uint16_t keep_a, RectList b, uint16_t keep_b) {
    RectList result = copy_rect_list(a);
    for (Rect* q = b; q != nullptr; q = q->next) {
        result = subtract_rect(result, 0, q->x, q->y, q->width, q->height);
    }
    if (keep_a == 0) free_rect_list(a);
    // The same list given twice, both to be released, is released once.
    if (keep_b == 0 && !(b == a && keep_a == 0)) free_rect_list(b);
    return result;
}

}  // namespace brimsett
