#include <brimsett/widgets/border_set.h>

#include <cstdio>
#include <cstring>
#include <new>

#include <brimsett/base/memory.h>
#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/bmp.h>
#include <brimsett/widgets/resources.h>
#include <brimsett/widgets/start_state.h>
#include <brimsett/win/draw_context.h>

namespace brimsett {

// ---- The cache ----------------------------------------------------------------

struct BorderSetEntry {
    const char* directory;  // the caller's text, not a copy
    BorderSet* set;         // its normal look
    BorderSetEntry* next;
};

static BorderSetEntry* first_entry = nullptr;
static BorderSetEntry* last_entry = nullptr;

// Stands in for a piece that neither look's file provides, so that every field
// of a look can be measured and drawn: it is 0 pixels thick and draw_frame
// skips it. Never released (border pieces live as long as the program).
static Bitmap empty_piece = {0, 0, BITMAP_MEMORY, nullptr};

// ---- Loading ------------------------------------------------------------------

// Paths are made in a buffer of this many bytes, terminator included.
static constexpr std::size_t PATH_BUFFER_SIZE = 100;

// The piece directory + name, or null when it can't be read. A path that would
// not fit the buffer can't be read either, rather than being cut short or
// written past the buffer's end.
static Bitmap* load_piece(const char* directory, const char* name) {
    char path[PATH_BUFFER_SIZE];
    int length = std::snprintf(path, sizeof path, "%s%s", directory, name);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) return nullptr;
    return load_bmp(resource_path(path).c_str());
}

// Each field among the pieces that is still null takes other's field of the
// same name, in this order.
static void fill_gaps(BorderLook* look, const BorderLook* other) {
    if (look->top_right == nullptr) look->top_right = other->top_right;
    if (look->bottom_right == nullptr) look->bottom_right = other->bottom_right;
    if (look->bottom_left == nullptr) look->bottom_left = other->bottom_left;
    if (look->top_left == nullptr) look->top_left = other->top_left;
    if (look->top == nullptr) look->top = other->top;
    if (look->right == nullptr) look->right = other->right;
    if (look->centre == nullptr) look->centre = other->centre;
}

// A piece missing from both looks becomes the empty piece. Such a set still
// draws: the missing part simply shows nothing and takes no room, which keeps
// every widget that measures or paints the set away from a null piece.
static void fill_missing(BorderLook* look) {
    Bitmap** pieces[] = {&look->top,         &look->right,    &look->top_right, &look->bottom_right,
                         &look->bottom_left, &look->top_left, &look->centre};
    for (Bitmap** piece : pieces) {
        if (*piece == nullptr) *piece = &empty_piece;
    }
}

static BorderLook* new_look() {
    auto* look = new (xalloc(sizeof(BorderLook))) BorderLook{};
    return look;
}

BorderSet* load_border_set(const char* directory) {
    for (BorderSetEntry* entry = first_entry; entry != nullptr; entry = entry->next) {
        if (std::strcmp(entry->directory, directory) == 0) return entry->set;
    }

    BorderLook* normal = new_look();
    BorderLook* pressed = new_look();
    normal->partner = pressed;
    pressed->partner = normal;

    // The entry goes in before any file is read.
    auto* entry = new (xalloc(sizeof(BorderSetEntry))) BorderSetEntry{directory, normal, nullptr};
    if (last_entry == nullptr) {
        first_entry = entry;
    } else {
        last_entry->next = entry;
    }
    last_entry = entry;

    // The names walk round the frame: the normal look clockwise, the pressed
    // look counter-clockwise, each edge named by its direction of travel and
    // each corner by the sides before and after it.
    normal->top_right = load_piece(directory, "ne.bmp");
    normal->bottom_right = load_piece(directory, "es.bmp");
    normal->bottom_left = load_piece(directory, "sw.bmp");
    normal->top_left = load_piece(directory, "wn.bmp");
    pressed->top_right = load_piece(directory, "en.bmp");
    pressed->bottom_right = load_piece(directory, "se.bmp");
    pressed->bottom_left = load_piece(directory, "ws.bmp");
    pressed->top_left = load_piece(directory, "nw.bmp");
    normal->top = load_piece(directory, "we.bmp");
    pressed->top = load_piece(directory, "ew.bmp");
    normal->right = load_piece(directory, "ns.bmp");
    pressed->right = load_piece(directory, "sn.bmp");
    normal->centre = load_piece(directory, "nesw.bmp");
    pressed->centre = load_piece(directory, "nwse.bmp");

    fill_gaps(normal, pressed);
    fill_gaps(pressed, normal);
    fill_missing(normal);
    fill_missing(pressed);
    return normal;
}

// ---- Thickness ----------------------------------------------------------------

int16_t top_thickness(const BorderLook* look) {
    return look->top->height;
}
int16_t bottom_thickness(const BorderLook* look) {
    return look->partner->top->height;
}
int16_t left_thickness(const BorderLook* look) {
    return look->partner->right->width;
}
int16_t right_thickness(const BorderLook* look) {
    return look->right->width;
}

// ---- Drawing ------------------------------------------------------------------

// Tiles the whole piece over the rectangle with phase (0, 0). An empty piece
// draws nothing: it has no pattern to repeat.
static void tile_piece(DrawContext* dc, int16_t x, int16_t y, int16_t width, int16_t height,
                       Bitmap* piece) {
    if (piece->width <= 0 || piece->height <= 0) return;
    dc_tile_bitmap(dc, x, y, width, height, piece, 0, 0, piece->width, piece->height, 0, 0);
}

static void copy_piece(DrawContext* dc, int16_t x, int16_t y, Bitmap* piece) {
    dc_copy_bitmap(dc, x, y, piece->width, piece->height, piece, 0, 0);
}

static int16_t sum(int16_t a, int16_t b) {
    return static_cast<int16_t>(a + b);
}
static int16_t difference(int16_t a, int16_t b) {
    return static_cast<int16_t>(a - b);
}

void draw_frame(DrawContext* dc, int16_t x, int16_t y, int16_t width, int16_t height,
                const BorderLook* look) {
    Bitmap* top = look->top;
    Bitmap* right = look->right;
    Bitmap* bottom = look->partner->top;
    Bitmap* left = look->partner->right;
    Bitmap* top_right = look->top_right;
    Bitmap* bottom_right = look->bottom_right;
    Bitmap* bottom_left = look->bottom_left;
    Bitmap* top_left = look->top_left;
    int16_t right_x = sum(x, width);    // just past the frame's right column
    int16_t bottom_y = sum(y, height);  // just past the frame's bottom row

    tile_piece(dc, sum(x, left->width), sum(y, top->height),
               difference(difference(width, right->width), left->width),
               difference(difference(height, top->height), bottom->height), look->centre);

    copy_piece(dc, difference(right_x, top_right->width), y, top_right);
    copy_piece(dc, difference(right_x, bottom_right->width),
               difference(bottom_y, bottom_right->height), bottom_right);
    copy_piece(dc, x, difference(bottom_y, bottom_left->height), bottom_left);
    copy_piece(dc, x, y, top_left);

    tile_piece(dc, sum(x, top_left->width), y,
               difference(difference(width, top_left->width), top_right->width), top->height, top);
    tile_piece(dc, difference(right_x, right->width), sum(y, top_right->height), right->width,
               difference(difference(height, top_right->height), bottom_right->height), right);
    tile_piece(dc, sum(x, bottom_left->width), difference(bottom_y, bottom->height),
               difference(difference(width, bottom_right->width), bottom_left->width),
               bottom->height, bottom);
    tile_piece(dc, x, sum(y, top_left->height), left->width,
               difference(difference(height, bottom_left->height), top_left->height), left);
}

void reset_border_set_state() {
    first_entry = last_entry = nullptr;
}

}  // namespace brimsett
