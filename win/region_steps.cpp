// The steps of a region on arrays. Each step reads the region in list order
// and writes its pieces in the order subtract_rect and intersect_rect push
// them, so the list the step makes, head first, is that array read
// backwards: the array's direction flips with every step.
#include <brimsett/base/memory.h>
#include <brimsett/platform/dos.h>
#include <brimsett/win/region_steps.h>
#include <brimsett/win/start_state.h>

#include <algorithm>
#include <cstddef>

namespace brimsett {

namespace {

struct Box {
    int16_t x, y, width, height;
};

// A growing array of pieces from the heap, kept for the next run.
struct Boxes {
    Box* items = nullptr;
    std::size_t count = 0;
    std::size_t capacity = 0;
};

void append(Boxes& boxes, int16_t x, int16_t y, int16_t width, int16_t height) {
    if (boxes.count == boxes.capacity) {
        std::size_t capacity = boxes.capacity == 0 ? 64 : boxes.capacity * 2;
        auto* items = static_cast<Box*>(heap_allocate(capacity * sizeof(Box)));
        if (items == nullptr) out_of_memory();
        std::copy_n(boxes.items, boxes.count, items);
        if (boxes.items != nullptr) heap_release(boxes.items);
        boxes.items = items;
        boxes.capacity = capacity;
    }
    boxes.items[boxes.count++] = {x, y, width, height};
}

int16_t end_of(int16_t start, int16_t size) {
    return static_cast<int16_t>(start + size);
}
int16_t span(int16_t from, int16_t to) {
    return static_cast<int16_t>(to - from);
}

}  // namespace

struct RegionSteps {
    Boxes boxes[2];
    int current = 0;         // boxes[current] holds the region
    bool backwards = false;  // true: the array holds the list from its last node to its head
    int16_t clip_x, clip_y, clip_right, clip_bottom;
};

static RegionSteps run;

// Calls piece (box) for each rectangle of the region in list order.
template <typename Piece>
static void for_each_in_list_order(const RegionSteps* steps, Piece piece) {
    const Boxes& boxes = steps->boxes[steps->current];
    if (steps->backwards) {
        for (std::size_t i = boxes.count; i-- > 0;) piece(boxes.items[i]);
    } else {
        for (std::size_t i = 0; i < boxes.count; ++i) piece(boxes.items[i]);
    }
}

// The array the next step writes, emptied; it becomes the region after it.
static Boxes& next_boxes(RegionSteps* steps) {
    Boxes& made = steps->boxes[1 - steps->current];
    made.count = 0;
    return made;
}

static void finish_step(RegionSteps* steps) {
    steps->current = 1 - steps->current;
    steps->backwards = true;
}

RegionSteps* start_region_steps(int16_t x, int16_t y, int16_t width, int16_t height, int16_t clip_x,
                                int16_t clip_y, int16_t clip_width, int16_t clip_height) {
    run.current = 0;
    run.backwards = false;
    run.boxes[0].count = 0;
    run.clip_x = clip_x;
    run.clip_y = clip_y;
    run.clip_right = end_of(clip_x, clip_width);
    run.clip_bottom = end_of(clip_y, clip_height);
    const int16_t top = std::max(y, clip_y);
    const int16_t bottom = std::min(end_of(y, height), run.clip_bottom);
    const int16_t left = std::max(x, clip_x);
    const int16_t right = std::min(end_of(x, width), run.clip_right);
    if (top < bottom && left < right)
        append(run.boxes[0], left, top, span(left, right), span(top, bottom));
    return &run;
}

// The pieces of each rectangle as subtract_rect makes them: below, right,
// left, above, each if it is not empty.
void subtract_step(RegionSteps* steps, int16_t x, int16_t y, int16_t width, int16_t height) {
    if (region_steps_empty(steps)) return;
    width = std::max<int16_t>(width, 0);
    height = std::max<int16_t>(height, 0);
    const int16_t cut_right = end_of(x, width);
    const int16_t cut_bottom = end_of(y, height);
    // A cut whose rows end above the clip's, or begin below them, leaves each
    // rectangle whole, as its one piece: the step only turns the list round.
    if (cut_bottom >= y && (cut_bottom <= steps->clip_y || y >= steps->clip_bottom)) {
        steps->backwards = !steps->backwards;
        return;
    }
    Boxes& made = next_boxes(steps);
    for_each_in_list_order(steps, [&](const Box& p) {
        const int16_t right = end_of(p.x, p.width);
        const int16_t bottom = end_of(p.y, p.height);
        const int16_t below_top = std::max(p.y, cut_bottom);
        if (below_top < bottom) append(made, p.x, below_top, p.width, span(below_top, bottom));
        const int16_t band_top = std::max(p.y, y);
        const int16_t band_bottom = std::min(bottom, cut_bottom);
        if (band_top < band_bottom) {
            const int16_t band_height = span(band_top, band_bottom);
            const int16_t right_left = std::max(p.x, cut_right);
            if (right_left < right)
                append(made, right_left, band_top, span(right_left, right), band_height);
            const int16_t left_right = std::min(right, x);
            if (p.x < left_right) append(made, p.x, band_top, span(p.x, left_right), band_height);
        }
        const int16_t above_bottom = std::min(bottom, y);
        if (p.y < above_bottom) append(made, p.x, p.y, p.width, span(p.y, above_bottom));
    });
    finish_step(steps);
}

void intersect_step(RegionSteps* steps, int16_t x, int16_t y, int16_t width, int16_t height) {
    if (region_steps_empty(steps)) return;
    const int16_t clip_right = end_of(x, width);
    const int16_t clip_bottom = end_of(y, height);
    Boxes& made = next_boxes(steps);
    for_each_in_list_order(steps, [&](const Box& p) {
        const int16_t top = std::max(p.y, y);
        const int16_t bottom = std::min(end_of(p.y, p.height), clip_bottom);
        if (top >= bottom) return;
        const int16_t left = std::max(p.x, x);
        const int16_t right = std::min(end_of(p.x, p.width), clip_right);
        if (left >= right) return;
        append(made, left, top, span(left, right), span(top, bottom));
    });
    finish_step(steps);
}

bool region_steps_empty(const RegionSteps* steps) {
    return steps->boxes[steps->current].count == 0;
}

// Every piece lies inside the clip already, so intersect_rect with it keeps
// them all and turns the list round: each is pushed at the head in list order.
RectList clipped_rect_list(const RegionSteps* steps) {
    RectList list = nullptr;
    for_each_in_list_order(
        steps, [&](const Box& p) { list = push_rect(list, p.x, p.y, p.width, p.height); });
    return list;
}

void reset_region_steps_state() {
    run = RegionSteps{};
}

}  // namespace brimsett
