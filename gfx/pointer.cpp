#include <brimsett/gfx/pointer.h>

#include <atomic>

#include <brimsett/base/fifo.h>
#include <brimsett/base/memory.h>
#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/gfx/start_state.h>
#include <brimsett/platform/port/bios.h>

namespace brimsett {

static constexpr int16_t QUEUE_CAPACITY = 1000;
// Moves that arrive while another move is being applied: a packet or two
// while the main flow handles an arrow key. As many as the sample queue holds
// may wait, so no move is lost here that the sample queue would have kept.
static constexpr int16_t DEFERRED_CAPACITY = QUEUE_CAPACITY;

namespace {

// A move as handed to move_pointer, kept until it can be applied.
struct PointerMove {
    int16_t dx, dy;
    uint16_t left, right;
};

// The part of the pointer rectangle that lies on the screen: screen_x,
// screen_y and width, height in screen coordinates; from_x, from_y the same
// place in save-under coordinates.
struct PointerClip {
    int16_t screen_x, screen_y, width, height;
    int16_t from_x, from_y;
};

}  // namespace

static_assert(sizeof(PointerSample) * QUEUE_CAPACITY < 32768,
              "the sample queue's ring must stay below 32 KB");
static_assert(sizeof(PointerEvent) * QUEUE_CAPACITY < 32768,
              "the event queue's ring must stay below 32 KB");
static_assert(sizeof(PointerMove) * DEFERRED_CAPACITY < 32768,
              "the deferred move queue's ring must stay below 32 KB");

// ---- Producer side: the device handler and the arrow keys ----------------------
//
// Both producers call move_pointer, and the handler may arrive in the middle of
// an arrow-key move. Whichever call holds `moving` owns the tracked position and
// the producer side of the sample queue; a call that finds it held leaves its
// move in `deferred_moves`, which the holder applies before letting go. Only
// the call that failed to take `moving` puts into `deferred_moves` and only the
// holder takes from it, so that queue too has one producer and one consumer.

static std::atomic<bool> moving{false};
static FifoQueue* deferred_moves;
// Screen coordinates, inside 0..639 × 0..479; touched only by the holder of
// `moving`.
static int16_t tracked_x, tracked_y;
static FifoQueue* raw_samples;               // PointerSample items, producer: move_pointer
static std::atomic<uint16_t> pointer_dirty;  // set by move_pointer, cleared by update_pointer

// ---- Main-flow side -----------------------------------------------------------

static FifoQueue* pointer_events;  // PointerEvent items, producer: update_pointer
static Bitmap* pointer_image;      // null for an invisible pointer
static Bitmap* save_under;         // the image's size; null for an invisible pointer
// Screen coordinates of the image's top-left pixel and of the save-under.
static int16_t drawn_x, drawn_y;

static PointerClip clip_to_screen() {
    PointerClip clip{drawn_x, drawn_y, save_under->width, save_under->height, 0, 0};
    clip.from_x = clip_span(&clip.screen_x, &clip.width, 0, SCREEN_WIDTH);
    clip.from_y = clip_span(&clip.screen_y, &clip.height, 0, SCREEN_HEIGHT);
    return clip;
}

// Copies every pixel of the on-screen part between the screen and the
// save-under, TRANSPARENT_INDEX included: the save-under must give back
// exactly what it took, whatever the screen showed.
static void copy_under_pointer(bool to_screen) {
    PointerClip clip = clip_to_screen();
    if (clip.width <= 0 || clip.height <= 0) return;
    Bitmap* screen = screen_bitmap();
    Bitmap* target = to_screen ? screen : save_under;
    const Bitmap* source = to_screen ? save_under : screen;
    for (int16_t r = 0; r < clip.height; r++) {
        auto screen_row = static_cast<int16_t>(clip.screen_y + r);
        auto save_row = static_cast<int16_t>(clip.from_y + r);
        int32_t screen_offset = pixel_offset(screen, clip.screen_x, screen_row);
        int32_t save_offset = pixel_offset(save_under, clip.from_x, save_row);
        int32_t* target_offset = to_screen ? &screen_offset : &save_offset;
        int32_t* source_offset = to_screen ? &save_offset : &screen_offset;
        for (int16_t c = 0; c < clip.width; c++) {
            put_next_pixel(target, target_offset, get_next_pixel(source, source_offset));
        }
    }
}

void init_pointer(Bitmap* image) {
    raw_samples = create_fifo(sizeof(PointerSample), QUEUE_CAPACITY);
    pointer_events = create_fifo(sizeof(PointerEvent), QUEUE_CAPACITY);
    deferred_moves = create_fifo(sizeof(PointerMove), DEFERRED_CAPACITY);
    // An image with no pixels can't have a save-under; like a missing image,
    // it leaves the pointer unseen while its events still flow.
    if (image == nullptr || image->width <= 0 || image->height <= 0) return;
    pointer_image = image;
    save_under = create_bitmap(image->width, image->height);
    // Take what the screen holds under the pointer's first place now, so the
    // first restore gives back the cleared screen and not whatever the new
    // buffer happened to hold.
    copy_under_pointer(false);
}

void enable_pointing_device() {
    pointing_device_reset();
    pointing_device_set_packet_size(3);
    pointing_device_set_handler(pointing_device_callback);
    pointing_device_set_sample_rate(5);
    pointing_device_set_enabled(1);
}

void disable_pointing_device() {
    pointing_device_set_enabled(0);
}

void pointing_device_callback(uint16_t status, uint16_t x_data, uint16_t y_data, uint16_t) {
    // The data bytes alone are the movement, −128 to 127; the device's Y grows
    // upward. The sign and overflow bits and the middle button are not used.
    auto dx = static_cast<int16_t>(static_cast<int8_t>(x_data & 0xFF));
    auto dy = static_cast<int16_t>(-static_cast<int8_t>(y_data & 0xFF));
    move_pointer(dx, dy, status & 1, status & 2);
}

// The sum is taken at full width, so that a move however large stops at the
// edge it heads for instead of wrapping round to the other side.
static int16_t clamp(int value, int high) {
    return static_cast<int16_t>(value < 0 ? 0 : value > high ? high : value);
}

static void apply_move(const PointerMove& move) {
    tracked_x = clamp(tracked_x + move.dx, SCREEN_WIDTH - 1);
    tracked_y = clamp(tracked_y + move.dy, SCREEN_HEIGHT - 1);
    PointerSample sample{tracked_x, tracked_y, move.left, move.right};
    fifo_put(&sample, raw_samples);  // a full queue drops the sample
    pointer_dirty.store(1);
}

// `moving` changes only by exchange, so each change reads the one before it.
// A caller that has deferred its move and still finds `moving` held comes
// before the holder's letting go, and the holder looks for deferred moves
// after letting go; a caller that finds it free has become the holder and
// applies the move itself. Either way the move is applied once.
void move_pointer(int16_t dx, int16_t dy, uint16_t left, uint16_t right) {
    PointerMove move{dx, dy, left, right};
    if (moving.exchange(true)) {
        fifo_put(&move, deferred_moves);
        if (moving.exchange(true)) return;
    } else {
        apply_move(move);
    }
    for (;;) {
        PointerMove waiting;
        while (fifo_get(&waiting, deferred_moves)) apply_move(waiting);
        moving.exchange(false);
        if (fifo_count(deferred_moves) == 0 || moving.exchange(true)) return;
    }
}

// Restores the screen under the pointer, turns the queued samples into events
// and draws the pointer at the last one. The flag is cleared first, so a
// sample queued during the drain is either drained now or leaves the flag set
// for the next call.
void update_pointer() {
    pointer_dirty.store(0);
    if (save_under != nullptr) copy_under_pointer(true);
    PointerSample sample;
    while (fifo_get(&sample, raw_samples)) {
        drawn_x = sample.x;
        drawn_y = sample.y;
        auto buttons =
            static_cast<uint16_t>((sample.left != 0 ? 1 : 0) | (sample.right != 0 ? 2 : 0));
        PointerEvent event{sample.x, sample.y, buttons};
        fifo_put(&event, pointer_events);  // a full queue drops the event
    }
    if (save_under == nullptr) return;
    copy_under_pointer(false);
    copy_bitmap_raw(screen_bitmap(), drawn_x, drawn_y, pointer_image->width, pointer_image->height,
                    pointer_image, 0, 0);
}

// The edges are summed at full width, as clip_span sums the drawing's own: a
// rectangle reaching past 32,767 is drawn up to the screen's edge, and so
// still meets the pointer it drew over.
void check_pointer_overlap(int16_t x, int16_t y, int16_t width, int16_t height) {
    int under_width = save_under != nullptr ? save_under->width : 0;
    int under_height = save_under != nullptr ? save_under->height : 0;
    int left = x > drawn_x ? x : drawn_x;
    int right = x + width < drawn_x + under_width ? x + width : drawn_x + under_width;
    int top = y > drawn_y ? y : drawn_y;
    int bottom = y + height < drawn_y + under_height ? y + height : drawn_y + under_height;
    if (pointer_dirty.load() != 0 || (left < right && top < bottom)) update_pointer();
}

int16_t read_pointer_event(PointerEvent* event) {
    if (pointer_dirty.load() != 0) update_pointer();
    return fifo_get(event, pointer_events);
}

int16_t pointer_drawn_x() {
    return drawn_x;
}
int16_t pointer_drawn_y() {
    return drawn_y;
}
Bitmap* pointer_save_under() {
    return save_under;
}

void reset_pointer_state() {
    moving.store(false);
    deferred_moves = nullptr;
    tracked_x = tracked_y = 0;
    raw_samples = nullptr;
    pointer_dirty.store(0);
    pointer_events = nullptr;
    pointer_image = nullptr;
    save_under = nullptr;
    drawn_x = drawn_y = 0;
}

}  // namespace brimsett
