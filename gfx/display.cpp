#include <brimsett/gfx/display.h>

#include <algorithm>
#include <iterator>

#include <brimsett/base/memory.h>
#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/pointer.h>
#include <brimsett/gfx/start_state.h>
#include <brimsett/platform/dos.h>
#include <brimsett/platform/port/bios.h>

namespace brimsett {

static constexpr uint16_t VBE_SUCCESS = 0x004F;
static constexpr uint16_t VBE_VERSION_1_2 = 0x0102;
static constexpr uint16_t MODE_640X480X8 = 0x0101;
static constexpr uint16_t MODE_LIST_END = 0xFFFF;
// Controller hardware, BIOS data, colour registers and register state.
static constexpr uint16_t ALL_STATE_KINDS = 0x000F;
static constexpr uint16_t STATE_BLOCK_BYTES = 64;

// Window A attribute bits of the mode information.
static constexpr uint8_t WINDOW_PRESENT = 0x01;
static constexpr uint8_t WINDOW_READABLE = 0x02;
static constexpr uint8_t WINDOW_WRITABLE = 0x04;

// The VBE controller information first, then the mode information of mode
// 101h written over it.
static uint8_t information[256];
// The mode current at start-up, and the video state of all kinds saved then
// (null until saved).
static uint16_t saved_mode;
static uint8_t* saved_state;
// Set once mode 101h has been asked for: from then on close_display has
// something to put back.
static bool mode_switched;

static uint16_t read_word(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

[[noreturn]] static void refuse(const char* reason) {
    write_standard_output(reason);
    exit_program(1);
}

// Walks the controller's mode list (16-bit mode numbers ended by FFFFh) for
// mode 101h. A list that runs into memory nothing answers at, or fills its
// whole segment without an end mark, is taken not to hold the mode.
static bool mode_list_holds_101h() {
    uint16_t list_offset = read_word(information + 14);
    uint16_t list_segment = read_word(information + 16);
    for (uint32_t entry = 0; entry < 0x8000; entry++) {
        auto offset = static_cast<uint16_t>(list_offset + 2 * entry);
        const uint8_t* low = real_mode_memory(list_segment, offset);
        const uint8_t* high = real_mode_memory(list_segment, static_cast<uint16_t>(offset + 1));
        if (low == nullptr || high == nullptr) return false;
        auto mode = static_cast<uint16_t>(*low | *high << 8);
        if (mode == MODE_640X480X8) return true;
        if (mode == MODE_LIST_END) return false;
    }
    return false;
}

// Colour register values are 6-bit: index 36·i + 6·j + k gets red 60 − 12·i,
// green 60 − 12·j, blue 60 − 12·k, loaded from register 0 upward.
static void load_colour_cube() {
    uint16_t reg = 0;
    for (int red = 60; red >= 0; red -= 12) {
        for (int green = 60; green >= 0; green -= 12) {
            for (int blue = 60; blue >= 0; blue -= 12) {
                set_colour_register(reg++, static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                                    static_cast<uint8_t>(blue));
            }
        }
    }
}

void open_display(Bitmap* pointer_image) {
    if (vbe_controller_info(information) != VBE_SUCCESS) refuse("VESA BIOS is required.\n");
    if (read_word(information + 4) < VBE_VERSION_1_2) {
        refuse("VBE version 1.2 or later is required.\n");
    }
    if (!mode_list_holds_101h()) refuse("can't find 640x480(8bit)mode.\n");

    saved_mode = vbe_current_mode();
    uint16_t blocks = vbe_state_size(ALL_STATE_KINDS);
    saved_state = static_cast<uint8_t*>(xalloc(static_cast<uint16_t>(blocks * STATE_BLOCK_BYTES)));
    vbe_save_state(ALL_STATE_KINDS, saved_state);

    vbe_mode_info(MODE_640X480X8, information);
    uint8_t attributes = information[2];
    if ((attributes & WINDOW_PRESENT) == 0) refuse("can't use window A.\n");
    if ((attributes & WINDOW_READABLE) == 0) refuse("can't read window A.\n");
    if ((attributes & WINDOW_WRITABLE) == 0) refuse("can't write window A.\n");
    DisplayWindow window;
    window.bytes_per_scan_line = read_word(information + 16);
    window.granularity = uint32_t{read_word(information + 4)} * 1024;
    window.size = uint32_t{read_word(information + 6)} * 1024;
    window.segment = read_word(information + 8);
    window.position = 0;

    mode_switched = true;
    vbe_set_mode(MODE_640X480X8);
    set_display_window(window);
    vbe_set_window(0, window.position);
    load_colour_cube();
    init_pointer(pointer_image);
}

void close_display() {
    // Until mode 101h was asked for, the display is as it was found; this is
    // also the case when the state buffer itself could not be had, so the
    // text screen is left alone for the message that follows.
    if (!mode_switched) return;
    mode_switched = false;
    vbe_set_mode(saved_mode);
    vbe_restore_state(ALL_STATE_KINDS, saved_state);
}

void end_display() {
    // The device first, so that no report comes while the mode changes back.
    disable_pointing_device();
    close_display();
}

// Set before main, so that memory running out even before the display is
// opened (the pointer image or the font being read) ends as every other
// ending does.
[[maybe_unused]] static const bool out_of_memory_ends_the_display =
    (set_out_of_memory_ending(end_display), true);

uint16_t rgb_to_index(uint16_t red, uint16_t green, uint16_t blue) {
    return static_cast<uint16_t>(BLACK_INDEX - 36 * ((red & 0xFF) / 51) -
                                 6 * ((green & 0xFF) / 51) - (blue & 0xFF) / 51);
}

uint8_t index_red(uint16_t index) {
    return static_cast<uint8_t>(255 - 51 * ((index / 36) % 6));
}
uint8_t index_green(uint16_t index) {
    return static_cast<uint8_t>(255 - 51 * ((index / 6) % 6));
}
uint8_t index_blue(uint16_t index) {
    return static_cast<uint8_t>(255 - 51 * (index % 6));
}

void reset_display_state() {
    std::fill(std::begin(information), std::end(information), uint8_t{0});
    saved_mode = 0;
    saved_state = nullptr;
    mode_switched = false;
}

}  // namespace brimsett
