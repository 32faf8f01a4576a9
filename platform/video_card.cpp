// The emulated VESA card: a VBE 2.0 BIOS with banked display memory seen
// through window A, a 256-entry DAC, and state save and restore.
//
// Display memory is one flat array addressed from 0. Window A shows it from
// window position × granularity on, at the window segment; the BIOS's own
// memory (the mode list the controller information points at) sits at
// segment C000h, as a video BIOS ROM does.
#include <brimsett/platform/port/video_card.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <brimsett/platform/machine.h>
#include <brimsett/platform/port/machine_services.h>

namespace brimsett {

namespace {

constexpr uint16_t VBE_SUCCESS = 0x004F;
constexpr uint16_t VBE_FAILED = 0x014F;
// A BIOS without the VESA extensions leaves AX as it was given.
constexpr uint16_t VBE_NOT_SUPPORTED = 0x4F00;

constexpr uint16_t TEXT_MODE = 0x03;
constexpr uint16_t MODE_NO_CLEAR = 0x8000;  // bit 15 of BX: keep display memory
constexpr uint16_t MODE_LINEAR = 0x4000;    // bit 14: linear frame buffer, not offered
constexpr uint16_t MODE_NUMBER_MASK = 0x3FFF;
constexpr uint16_t END_OF_MODE_LIST = 0xFFFF;

constexpr uint16_t BIOS_SEGMENT = 0xC000;
constexpr std::size_t BIOS_MEMORY_SIZE = 1024;
// Offsets inside the BIOS's own memory.
constexpr uint16_t OEM_STRING_OFFSET = 0x0000;
constexpr uint16_t MODE_LIST_OFFSET = 0x0040;

constexpr std::size_t INFO_BLOCK_SIZE = 256;

// State kinds of the 4F04h request mask.
constexpr uint16_t STATE_HARDWARE = 0x0001;
constexpr uint16_t STATE_BIOS_DATA = 0x0002;
constexpr uint16_t STATE_DAC = 0x0004;
constexpr uint16_t STATE_REGISTERS = 0x0008;
constexpr std::size_t STATE_BLOCK = 64;
// Size of each kind's part of a state buffer, in bytes, whole 64-byte blocks.
constexpr std::size_t HARDWARE_STATE_SIZE = STATE_BLOCK;
constexpr std::size_t BIOS_DATA_STATE_SIZE = STATE_BLOCK;
constexpr std::size_t DAC_STATE_SIZE = 13 * STATE_BLOCK;  // 768 bytes of levels, rounded up
constexpr std::size_t REGISTER_STATE_SIZE = STATE_BLOCK;

struct Mode {
    uint16_t number;
    uint16_t width;
    uint16_t height;
};

// The graphics modes the card can be set to, when its mode list offers them.
constexpr Mode GRAPHICS_MODES[] = {
    {0x0100, 640, 400},
    {0x0101, SCREEN_WIDTH, SCREEN_HEIGHT},
    {0x0103, 800, 600},
};

struct Card {
    VideoCardSettings settings;
    uint16_t mode = TEXT_MODE;
    uint16_t window_position = 0;  // granularity units
    std::vector<uint8_t> memory;
    uint8_t dac[256 * 3] = {};
    uint8_t bios_memory[BIOS_MEMORY_SIZE] = {};
    unsigned long window_moves = 0;
    unsigned long dac_changes = 0;
    ModeChangeHook mode_change_hook = nullptr;
    BiosCallHook bios_call_hook = nullptr;
};

void power_on(Card& card, const VideoCardSettings& settings);

// The card is there from the first call on, in its default power-on state, so
// neither backend depends on the order of static initialisation.
Card& card() {
    static Card* instance = [] {
        Card* created = new Card;
        power_on(*created, VideoCardSettings{});
        return created;
    }();
    return *instance;
}

void log_call(const char* format, ...) __attribute__((format(printf, 1, 2)));

void log_call(const char* format, ...) {
    BiosCallHook hook = card().bios_call_hook;
    if (hook == nullptr) return;
    char text[64];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    hook(text);
}

void put_word(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t get_word(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

// The 64-colour palette the VGA BIOS loads for the text modes: register n is
// EGA colour n, two bits a component (primary bit worth 2/3, secondary 1/3).
void load_text_palette(uint8_t* dac) {
    std::memset(dac, 0, 256 * 3);
    for (int n = 0; n < 64; ++n) {
        int red = ((n >> 2) & 1) * 42 + ((n >> 5) & 1) * 21;
        int green = ((n >> 1) & 1) * 42 + ((n >> 4) & 1) * 21;
        int blue = (n & 1) * 42 + ((n >> 3) & 1) * 21;
        dac[n * 3] = static_cast<uint8_t>(red);
        dac[n * 3 + 1] = static_cast<uint8_t>(green);
        dac[n * 3 + 2] = static_cast<uint8_t>(blue);
    }
}

// The default palette of the 256-colour modes: the 16 text colours, a grey
// ramp, then a wheel of 24 hues at three saturations for each of three
// intensities, and 8 black registers at the end.
void load_graphics_palette(uint8_t* dac) {
    static const uint8_t text_colours[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                             56, 57, 58, 59, 60, 61, 62, 63};
    static const uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    // Five levels from the least to the most of a component, per intensity
    // (high, medium, low) and saturation (full, half, low).
    static const uint8_t levels[3][3][5] = {
        {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63}},
        {{0, 7, 14, 21, 28}, {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28}},
        {{0, 4, 8, 12, 16}, {8, 10, 12, 14, 16}, {11, 12, 13, 15, 16}},
    };
    // The hue wheel from blue through magenta, red, yellow, green and cyan,
    // each component as a step 0..4 into the levels.
    static const uint8_t hues[24][3] = {
        {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
        {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
        {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
    };
    uint8_t text[256 * 3];
    load_text_palette(text);
    uint8_t* entry = dac;
    for (uint8_t colour : text_colours) {
        std::memcpy(entry, &text[colour * 3], 3);
        entry += 3;
    }
    for (uint8_t grey : greys) {
        entry[0] = entry[1] = entry[2] = grey;
        entry += 3;
    }
    for (const auto& intensity : levels) {
        for (const auto& saturation : intensity) {
            for (const auto& hue : hues) {
                for (int component = 0; component < 3; ++component)
                    entry[component] = saturation[hue[component]];
                entry += 3;
            }
        }
    }
    std::memset(entry, 0, static_cast<std::size_t>(dac + 256 * 3 - entry));
}

const Mode* find_graphics_mode(uint16_t number) {
    for (const Mode& mode : GRAPHICS_MODES)
        if (mode.number == number) return &mode;
    return nullptr;
}

bool offered(const Card& card, uint16_t number) {
    const std::vector<uint16_t>& modes = card.settings.modes;
    return std::find(modes.begin(), modes.end(), number) != modes.end();
}

// A mode the card can be put in: a standard VGA mode (below 100h, handled by
// the VGA part of the BIOS) or a graphics mode of the list.
bool settable(const Card& card, uint16_t number) {
    if (number < 0x0100) return true;
    return offered(card, number) && find_graphics_mode(number) != nullptr;
}

uint16_t bytes_per_scan_line_of(const Card& card, const Mode& mode) {
    return mode.number == 0x0101 ? card.settings.bytes_per_scan_line : mode.width;
}

void power_on(Card& card, const VideoCardSettings& settings) {
    card.settings = settings;
    card.mode = TEXT_MODE;
    card.window_position = 0;
    std::size_t window_bytes = std::size_t{settings.window_size_kb} * 1024;
    card.memory.assign(std::size_t{settings.bytes_per_scan_line} * SCREEN_HEIGHT + window_bytes, 0);
    load_text_palette(card.dac);
    card.window_moves = 0;
    card.dac_changes = 0;

    std::memset(card.bios_memory, 0, sizeof card.bios_memory);
    std::strcpy(reinterpret_cast<char*>(&card.bios_memory[OEM_STRING_OFFSET]), "brimsett VGA");
    uint8_t* entry = &card.bios_memory[MODE_LIST_OFFSET];
    uint8_t* list_end = card.bios_memory + BIOS_MEMORY_SIZE - 2;
    for (uint16_t mode : settings.modes) {
        if (entry >= list_end) break;
        put_word(entry, mode);
        entry += 2;
    }
    put_word(entry, END_OF_MODE_LIST);
}

void enter_mode(Card& card, uint16_t number, bool clear) {
    card.mode = number;
    card.window_position = 0;
    if (find_graphics_mode(number) != nullptr) {
        if (clear) std::fill(card.memory.begin(), card.memory.end(), 0);
        load_graphics_palette(card.dac);
    } else {
        load_text_palette(card.dac);
    }
    ++card.dac_changes;
    if (card.mode_change_hook != nullptr) card.mode_change_hook(number);
}

// Byte offsets of each state kind's part in a buffer holding the kinds of
// the mask, in the order of their bits.
struct StateLayout {
    std::size_t hardware = 0, bios_data = 0, dac = 0, registers = 0, size = 0;
};

StateLayout state_layout(uint16_t states) {
    StateLayout layout;
    if (states & STATE_HARDWARE) {
        layout.hardware = layout.size;
        layout.size += HARDWARE_STATE_SIZE;
    }
    if (states & STATE_BIOS_DATA) {
        layout.bios_data = layout.size;
        layout.size += BIOS_DATA_STATE_SIZE;
    }
    if (states & STATE_DAC) {
        layout.dac = layout.size;
        layout.size += DAC_STATE_SIZE;
    }
    if (states & STATE_REGISTERS) {
        layout.registers = layout.size;
        layout.size += REGISTER_STATE_SIZE;
    }
    return layout;
}

}  // namespace

// ---- Configuration and what the backends read --------------------------------

void reset_video_card(const VideoCardSettings& settings) {
    power_on(card(), settings);
}

uint16_t video_card_mode() {
    return card().mode;
}
uint8_t* video_card_memory() {
    return card().memory.data();
}
std::size_t video_card_memory_size() {
    return card().memory.size();
}
uint16_t video_card_bytes_per_scan_line() {
    return card().settings.bytes_per_scan_line;
}
const uint8_t* video_card_dac() {
    return card().dac;
}
uint16_t video_card_window_position() {
    return card().window_position;
}
unsigned long video_card_window_moves() {
    return card().window_moves;
}
unsigned long video_card_dac_changes() {
    return card().dac_changes;
}
void set_mode_change_hook(ModeChangeHook hook) {
    card().mode_change_hook = hook;
}
void set_bios_call_hook(BiosCallHook hook) {
    card().bios_call_hook = hook;
}

// ---- Video BIOS ------------------------------------------------------------------
//
// The card's answers to the calls of bios.h, which a backend puts in its
// machine's table (video_card_bios).

namespace {


uint16_t controller_info(uint8_t* buffer) {
    log_call("4F00");
    Card& c = card();
    if (!c.settings.bios_present) return VBE_NOT_SUPPORTED;
    // Only the 256 bytes of the VBE 1.x block are written, whatever the
    // version: the caller's buffer is that long.
    std::memset(buffer, 0, INFO_BLOCK_SIZE);
    std::memcpy(buffer, "VESA", 4);
    put_word(buffer + 4, c.settings.vbe_version);
    put_word(buffer + 6, OEM_STRING_OFFSET);  // OEM string, offset then segment
    put_word(buffer + 8, BIOS_SEGMENT);
    put_word(buffer + 14, MODE_LIST_OFFSET);  // mode list, offset then segment
    put_word(buffer + 16, BIOS_SEGMENT);
    put_word(buffer + 18, static_cast<uint16_t>(c.memory.size() / 65536));  // 64 KB blocks
    return VBE_SUCCESS;
}

uint16_t mode_info(uint16_t mode, uint8_t* buffer) {
    log_call("4F01 %04X", mode);
    Card& c = card();
    uint16_t number = mode & MODE_NUMBER_MASK;
    const Mode* info = find_graphics_mode(number);
    if (!c.settings.bios_present || info == nullptr || !offered(c, number)) return VBE_FAILED;
    std::memset(buffer, 0, INFO_BLOCK_SIZE);
    put_word(buffer + 0, 0x001B);  // supported, optional information, colour, graphics
    buffer[2] = c.settings.window_a_attributes;
    buffer[3] = 0x00;  // no window B
    put_word(buffer + 4, c.settings.granularity_kb);
    put_word(buffer + 6, c.settings.window_size_kb);
    put_word(buffer + 8, c.settings.window_segment);
    put_word(buffer + 10, 0x0000);  // window B segment
    put_word(buffer + 16, bytes_per_scan_line_of(c, *info));
    put_word(buffer + 18, info->width);
    put_word(buffer + 20, info->height);
    buffer[22] = 8;   // character cell width
    buffer[23] = 16;  // character cell height
    buffer[24] = 1;   // memory planes
    buffer[25] = 8;   // bits per pixel
    buffer[26] = 1;   // banks
    buffer[27] = 4;   // memory model: packed pixel
    buffer[28] = 0;   // bank size
    buffer[29] = 0;   // image pages beyond the first
    buffer[30] = 1;   // reserved, 1 from VBE 1.2 on
    return VBE_SUCCESS;
}

uint16_t set_mode(uint16_t mode) {
    log_call("4F02 %04X", mode);
    Card& c = card();
    uint16_t number = mode & MODE_NUMBER_MASK;
    if (!c.settings.bios_present || (mode & MODE_LINEAR) || !settable(c, number)) return VBE_FAILED;
    enter_mode(c, number, (mode & MODE_NO_CLEAR) == 0);
    return VBE_SUCCESS;
}

uint16_t current_mode() {
    log_call("4F03");
    return card().mode;
}

uint16_t state_size(uint16_t states) {
    log_call("4F04 00 %04X", states);
    return static_cast<uint16_t>(state_layout(states).size / STATE_BLOCK);
}

void save_state(uint16_t states, uint8_t* buffer) {
    log_call("4F04 01 %04X", states);
    Card& c = card();
    StateLayout layout = state_layout(states);
    std::memset(buffer, 0, layout.size);
    // The hardware keeps the mode it was programmed for, the BIOS data area
    // the mode number; the window position lives in the card's own registers.
    if (states & STATE_HARDWARE) put_word(buffer + layout.hardware, c.mode);
    if (states & STATE_BIOS_DATA) put_word(buffer + layout.bios_data, c.mode);
    if (states & STATE_DAC) std::memcpy(buffer + layout.dac, c.dac, sizeof c.dac);
    if (states & STATE_REGISTERS) put_word(buffer + layout.registers, c.window_position);
}

void restore_state(uint16_t states, const uint8_t* buffer) {
    log_call("4F04 02 %04X", states);
    Card& c = card();
    StateLayout layout = state_layout(states);
    uint16_t mode = c.mode;
    if (states & STATE_BIOS_DATA) mode = get_word(buffer + layout.bios_data);
    if (states & STATE_HARDWARE) mode = get_word(buffer + layout.hardware);
    // A buffer that holds no mode the card knows was not saved by it; the mode
    // is then left as it is rather than set to something undefined.
    if (mode != c.mode && settable(c, mode)) {
        c.mode = mode;
        if (c.mode_change_hook != nullptr) c.mode_change_hook(mode);
    }
    if (states & STATE_DAC) {
        for (std::size_t i = 0; i < sizeof c.dac; ++i) c.dac[i] = buffer[layout.dac + i] & 0x3F;
        ++c.dac_changes;
    }
    if (states & STATE_REGISTERS) c.window_position = get_word(buffer + layout.registers);
}

void set_window(uint8_t window, uint16_t position) {
    if (window == 0)
        log_call("4F05 %04X", position);
    else
        log_call("4F05 %04X %02X", position, window);
    Card& c = card();
    ++c.window_moves;
    if (window == 0) c.window_position = position;  // the card has no window B
}

void load_colour_register(uint16_t reg, uint8_t red, uint8_t green, uint8_t blue) {
    log_call("1010 %04X %02X %02X %02X", reg, red, green, blue);
    Card& c = card();
    if (reg > 255) return;
    c.dac[reg * 3] = red & 0x3F;
    c.dac[reg * 3 + 1] = green & 0x3F;
    c.dac[reg * 3 + 2] = blue & 0x3F;
    ++c.dac_changes;
}

uint8_t* memory_at(uint16_t segment, uint16_t offset) {
    Card& c = card();
    if (segment == BIOS_SEGMENT)
        return offset < BIOS_MEMORY_SIZE ? &c.bios_memory[offset] : nullptr;
    if (segment != c.settings.window_segment) return nullptr;
    std::size_t window_bytes = std::size_t{c.settings.window_size_kb} * 1024;
    std::size_t address =
        std::size_t{c.window_position} * c.settings.granularity_kb * 1024 + offset;
    if (offset >= window_bytes || address >= c.memory.size()) return nullptr;
    return &c.memory[address];
}

}  // namespace

const VideoBiosServices& video_card_bios() {
    static const VideoBiosServices bios = {
        controller_info, mode_info,     set_mode,   current_mode,         state_size,
        save_state,      restore_state, set_window, load_colour_register, memory_at,
    };
    return bios;
}

}  // namespace brimsett
