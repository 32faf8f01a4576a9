// The emulated VESA card: what the display code reads from it, and that its
// window and state behave as a real banked card's do.
#include <brimsett/platform/port/video_card.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <brimsett/platform/port/bios.h>

#include "support/test_main.h"

namespace brimsett {

namespace {

// Joins two bytes into a word, low byte first, the order in which the card's tables hold them:
// 03h, 01h gives 0103h. Going byte by byte, it needs no aligned address and doesn't depend on the
// host's byte order.
uint16_t word_at(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

// Follows the controller information's far pointer and reads the mode list up
// to and including FFFFh, as a DOS program would.
std::vector<uint16_t> walk_mode_list() {
    uint8_t info[256];
    // EXPECT, as ASSERT only compiles in a function returning void; a failure here is recorded and
    // the walk goes on.
    EXPECT_EQ(vbe_controller_info(info), 0x004F);
    uint16_t offset = word_at(info + 14);
    uint16_t segment = word_at(info + 16);
    std::vector<uint16_t> modes;
    // The bound stops a list that lacks its FFFFh from being walked forever; such a walk returns
    // 64 entries, which then fail the callers' comparisons.
    for (int i = 0; i < 64; ++i) {
        const uint8_t* entry = real_mode_memory(segment, static_cast<uint16_t>(offset + 2 * i));
        if (entry == nullptr) {
            ADD_FAILURE() << "mode list runs into unanswered memory";
            break;
        }
        // The entry is kept before it is tested, so the result ends with FFFFh and the callers'
        // expected lists include it.
        modes.push_back(word_at(entry));
        if (modes.back() == 0xFFFF) break;
    }
    return modes;
}

// Takes a snapshot of the 256 colour registers, three bytes each, 768 in all; register n starts at
// byte n * 3. Being a copy, it can be compared with the registers after later changes.
std::vector<uint8_t> dac_copy() {
    const uint8_t* dac = video_card_dac();
    return std::vector<uint8_t>(dac, dac + 768);
}

TEST(VideoCard, ControllerInformationLeadsToTheModeList) {
    reset_video_card(VideoCardSettings{});
    uint8_t info[256];
    std::memset(info, 0xEE, sizeof info);
    ASSERT_EQ(vbe_controller_info(info), 0x004F);
    EXPECT_EQ(std::memcmp(info, "VESA", 4), 0);
    EXPECT_EQ(word_at(info + 4), 0x0200);
    EXPECT_EQ(walk_mode_list(), (std::vector<uint16_t>{0x0100, 0x0101, 0x0103, 0xFFFF}));
}

TEST(VideoCard, ModeListAndVersionFollowTheSettings) {
    VideoCardSettings settings;
    settings.vbe_version = 0x0102;
    settings.modes = {0x0100, 0x0103};
    reset_video_card(settings);
    uint8_t info[256];
    ASSERT_EQ(vbe_controller_info(info), 0x004F);
    EXPECT_EQ(word_at(info + 4), 0x0102);
    EXPECT_EQ(walk_mode_list(), (std::vector<uint16_t>{0x0100, 0x0103, 0xFFFF}));
}

TEST(VideoCard, WithoutTheBiosControllerInformationFails) {
    VideoCardSettings settings;
    settings.bios_present = false;
    reset_video_card(settings);
    uint8_t info[256];
    EXPECT_NE(vbe_controller_info(info), 0x004F);
}

TEST(VideoCard, UnknownSegmentsAnswerNothing) {
    reset_video_card(VideoCardSettings{});
    // B800h is the PC's colour text memory and 0000:0400 its BIOS data area. The card answers for
    // neither, and the lookup gives a null pointer, which has to be tested for before reading.
    EXPECT_EQ(real_mode_memory(0xB800, 0), nullptr);
    EXPECT_EQ(real_mode_memory(0x0000, 0x0400), nullptr);
}

struct ModeInfoCase {
    uint8_t attributes;
    uint16_t granularity_kb;
    uint16_t window_size_kb;
    uint16_t segment;
    uint16_t bytes_per_scan_line;
};

class VideoCardModeInfo : public testing::TestWithParam<ModeInfoCase> {};

TEST_P(VideoCardModeInfo, WindowFieldsOfMode101h) {
    const ModeInfoCase& c = GetParam();
    VideoCardSettings settings;
    settings.window_a_attributes = c.attributes;
    settings.granularity_kb = c.granularity_kb;
    settings.window_size_kb = c.window_size_kb;
    settings.window_segment = c.segment;
    settings.bytes_per_scan_line = c.bytes_per_scan_line;
    reset_video_card(settings);
    uint8_t info[256];
    ASSERT_EQ(vbe_mode_info(0x0101, info), 0x004F);
    EXPECT_EQ(info[2], c.attributes);
    EXPECT_EQ(word_at(info + 4), c.granularity_kb);
    EXPECT_EQ(word_at(info + 6), c.window_size_kb);
    EXPECT_EQ(word_at(info + 8), c.segment);
    // The line length is a setting of its own: the second case has lines of 1024 bytes, yet the
    // width below stays 640.
    EXPECT_EQ(word_at(info + 16), c.bytes_per_scan_line);
    EXPECT_EQ(word_at(info + 18), 640);
    EXPECT_EQ(word_at(info + 20), 480);
    EXPECT_EQ(info[25], 8);  // bits per pixel
}

INSTANTIATE_TEST_SUITE_P(Settings, VideoCardModeInfo,
                         testing::Values(ModeInfoCase{0x07, 64, 64, 0xA000, 640},
                                         ModeInfoCase{0x05, 4, 64, 0xA000, 1024},
                                         ModeInfoCase{0x03, 16, 32, 0xB000, 640}));

TEST(VideoCard, ModeInformationOnlyForOfferedModes) {
    VideoCardSettings settings;
    settings.modes = {0x0100, 0x0103};
    reset_video_card(settings);
    uint8_t info[256];
    // 0101h is in the default list but not in this one, so the answer must come from the settings;
    // 0105h is in neither.
    EXPECT_NE(vbe_mode_info(0x0101, info), 0x004F);
    EXPECT_NE(vbe_mode_info(0x0105, info), 0x004F);
    EXPECT_EQ(vbe_mode_info(0x0103, info), 0x004F);
    EXPECT_EQ(word_at(info + 18), 800);
}

TEST(VideoCard, PowersOnInTextModeAndSetsOfferedModes) {
    reset_video_card(VideoCardSettings{});
    EXPECT_EQ(vbe_current_mode(), 0x03);
    EXPECT_EQ(vbe_set_mode(0x0101), 0x004F);
    EXPECT_EQ(vbe_current_mode(), 0x0101);
    // Two refused requests: 0105h isn't in the list, and 4101h is the offered 0101h with bit 14
    // added. Neither may disturb the mode already set, which is read again below.
    EXPECT_NE(vbe_set_mode(0x0105), 0x004F);
    EXPECT_NE(vbe_set_mode(0x4101), 0x004F);  // no linear frame buffer
    EXPECT_EQ(vbe_current_mode(), 0x0101);
    EXPECT_EQ(vbe_set_mode(0x03), 0x004F);
    EXPECT_EQ(vbe_current_mode(), 0x03);
}

TEST(VideoCard, SettingModeClearsDisplayMemoryUnlessBit15) {
    reset_video_card(VideoCardSettings{});
    uint8_t* memory = video_card_memory();
    ASSERT_GE(video_card_memory_size(), 640u * 480 + 65536);
    memory[0] = 1;
    memory[640 * 480 - 1] = 2;
    // 8101h is 0101h with bit 15 set. The bit only asks for memory to be kept; the current mode is
    // reported without it.
    ASSERT_EQ(vbe_set_mode(0x8101), 0x004F);
    EXPECT_EQ(memory[0], 1);
    EXPECT_EQ(vbe_current_mode(), 0x0101);
    ASSERT_EQ(vbe_set_mode(0x0101), 0x004F);
    EXPECT_EQ(memory[0], 0);
    EXPECT_EQ(memory[640 * 480 - 1], 0);
}

TEST(VideoCard, GraphicsModeLoadsAFullPalette) {
    reset_video_card(VideoCardSettings{});
    std::vector<uint8_t> text_palette = dac_copy();
    unsigned long changes = video_card_dac_changes();
    ASSERT_EQ(vbe_set_mode(0x0101), 0x004F);
    std::vector<uint8_t> graphics_palette = dac_copy();
    EXPECT_GT(video_card_dac_changes(), changes);
    EXPECT_NE(graphics_palette, text_palette);
    // Registers the colour cube leaves alone still show colours, not all black.
    bool lit = false;
    for (int i = 216 * 3; i < 248 * 3; ++i) lit = lit || graphics_palette[i] != 0;
    EXPECT_TRUE(lit);
    for (uint8_t level : graphics_palette) EXPECT_LE(level, 63);
    // White at 15, and the grey ramp from 16 up.
    EXPECT_EQ(graphics_palette[15 * 3], 63);
    EXPECT_EQ(graphics_palette[31 * 3 + 1], 63);
}

struct WindowCase {
    uint16_t granularity_kb;
    uint16_t bytes_per_scan_line;
    uint16_t position;
    uint16_t offset;
};

class VideoCardWindow : public testing::TestWithParam<WindowCase> {};

// Writes through the window twice at one offset, before and after moving it, then looks for the
// bytes in display memory. For position 74 at 4K granularity, the window starts at 74 * 4096 =
// 303,104, and offset FFFFh lands at 368,639.
TEST_P(VideoCardWindow, WindowShowsMemoryFromPositionTimesGranularity) {
    const WindowCase& c = GetParam();
    VideoCardSettings settings;
    settings.granularity_kb = c.granularity_kb;
    settings.bytes_per_scan_line = c.bytes_per_scan_line;
    reset_video_card(settings);
    ASSERT_EQ(vbe_set_mode(0x0101), 0x004F);

    std::size_t address = std::size_t{c.position} * c.granularity_kb * 1024 + c.offset;
    ASSERT_LT(address, video_card_memory_size());
    // Before the window is moved, the same offset lands at the bottom of memory.
    *real_mode_memory(0xA000, c.offset) = 0x11;
    EXPECT_EQ(video_card_memory()[c.offset], 0x11);

    vbe_set_window(0, c.position);
    EXPECT_EQ(video_card_window_position(), c.position);
    uint8_t* byte = real_mode_memory(0xA000, c.offset);
    ASSERT_NE(byte, nullptr);
    *byte = 0x22;
    EXPECT_EQ(video_card_memory()[address], 0x22);
    // At position 0 both writes hit the same byte and 22h has replaced 11h, so there is nothing
    // left to compare.
    if (c.position != 0) {
        EXPECT_EQ(video_card_memory()[c.offset], 0x11);
    }
}

// Offsets at both ends of the window and in between. The last case reaches 119 * 4096 + 4095 =
// 491,519, the final byte of 480 lines of 1024 bytes.
INSTANTIATE_TEST_SUITE_P(Granularities, VideoCardWindow,
                         testing::Values(WindowCase{64, 640, 0, 100},
                                         WindowCase{64, 640, 4, 0xFFFF}, WindowCase{4, 640, 1, 0},
                                         WindowCase{4, 640, 74, 0xFFFF},
                                         WindowCase{16, 1024, 29, 1234},
                                         WindowCase{4, 1024, 119, 0x0FFF}));

TEST(VideoCard, WindowEndsAtItsSizeAndAtTheEndOfMemory) {
    VideoCardSettings settings;
    settings.window_size_kb = 32;
    settings.granularity_kb = 16;
    reset_video_card(settings);
    EXPECT_NE(real_mode_memory(0xA000, 32 * 1024 - 1), nullptr);
    EXPECT_EQ(real_mode_memory(0xA000, 32 * 1024), nullptr);
    vbe_set_window(0, 1000);  // far beyond display memory
    EXPECT_EQ(real_mode_memory(0xA000, 0), nullptr);
}

TEST(VideoCard, WindowBDoesNotExist) {
    reset_video_card(VideoCardSettings{});
    // Window 0 is A and 1 is B. The position read back is A's, which a request for B must not
    // move.
    vbe_set_window(1, 3);
    EXPECT_EQ(video_card_window_position(), 0);
}

TEST(VideoCard, ColourRegistersHoldSixBitLevels) {
    reset_video_card(VideoCardSettings{});
    set_colour_register(215, 0, 0, 0);
    set_colour_register(0, 60, 60, 48);
    // Levels lose their top two bits rather than being capped: FFh becomes 3Fh, and 40h becomes 0,
    // not 63.
    set_colour_register(255, 0xFF, 0x40, 0x3F);
    set_colour_register(256, 1, 2, 3);  // no such register: ignored
    const uint8_t* dac = video_card_dac();
    // Also covers register 256: if its number wrapped to 0, this level would be 1 instead of 60.
    EXPECT_EQ(dac[0], 60);
    EXPECT_EQ(dac[2], 48);
    EXPECT_EQ(dac[215 * 3], 0);
    EXPECT_EQ(dac[255 * 3], 0x3F);
    EXPECT_EQ(dac[255 * 3 + 1], 0x00);
}

TEST(VideoCard, StateSizeCoversEveryKindRequested) {
    reset_video_card(VideoCardSettings{});
    EXPECT_EQ(vbe_state_size(0), 0);
    // Sizes are in blocks of 64 bytes, so the 768 bytes of the colour registers, kind 0004h, need
    // at least 12.
    EXPECT_GE(vbe_state_size(0x0004) * 64, 768);
    EXPECT_GT(vbe_state_size(0x000F), vbe_state_size(0x0004));
}

// What the display code does at start and at the end: save all four kinds,
// change everything, set the old mode back, restore.
TEST(VideoCard, RestorePutsBackModeDacAndWindowPosition) {
    reset_video_card(VideoCardSettings{});
    // A colour set by hand, so that restoring must bring back the saved registers and not merely
    // reload a default palette.
    set_colour_register(3, 1, 2, 3);
    std::vector<uint8_t> before = dac_copy();
    std::vector<uint8_t> state(vbe_state_size(0x000F) * 64u);
    vbe_save_state(0x000F, state.data());

    ASSERT_EQ(vbe_set_mode(0x0101), 0x004F);
    for (uint16_t reg = 0; reg < 216; ++reg) set_colour_register(reg, 10, 20, 30);
    vbe_set_window(0, 4);

    vbe_restore_state(0x000F, state.data());
    EXPECT_EQ(vbe_current_mode(), 0x03);
    EXPECT_EQ(dac_copy(), before);
    EXPECT_EQ(video_card_window_position(), 0);
}

TEST(VideoCard, RestoreOfOnlyTheDacLeavesTheRestAlone) {
    reset_video_card(VideoCardSettings{});
    ASSERT_EQ(vbe_set_mode(0x0101), 0x004F);
    set_colour_register(7, 9, 9, 9);
    std::vector<uint8_t> state(vbe_state_size(0x0004) * 64u);
    vbe_save_state(0x0004, state.data());
    set_colour_register(7, 1, 1, 1);
    vbe_set_window(0, 2);
    // A different mode from the one set at the save: if the restore brought back the mode too, the
    // check below would find 0101h.
    ASSERT_EQ(vbe_set_mode(0x0100), 0x004F);

    vbe_restore_state(0x0004, state.data());
    EXPECT_EQ(video_card_dac()[7 * 3], 9);
    EXPECT_EQ(vbe_current_mode(), 0x0100);
}

uint16_t hooked_mode = 0;
int hook_calls = 0;
// Registers the clearing while the program's globals are initialised, before main runs the tests;
// the comma expression only gives the call a variable to initialise. The clearing then runs at the
// start of each test, so the count begins at 0.
const bool hook_cleared = (reset_before_each_test([] { hooked_mode = 0, hook_calls = 0; }), true);
void remember_mode(uint16_t mode) {
    hooked_mode = mode;
    ++hook_calls;
}

TEST(VideoCard, ModeChangesReachTheHookIncludingRestores) {
    reset_video_card(VideoCardSettings{});
    std::vector<uint8_t> state(vbe_state_size(0x000F) * 64u);
    vbe_save_state(0x000F, state.data());
    set_mode_change_hook(remember_mode);
    ASSERT_EQ(vbe_set_mode(0x0101), 0x004F);
    EXPECT_EQ(hooked_mode, 0x0101);
    EXPECT_NE(vbe_set_mode(0x0105), 0x004F);
    EXPECT_EQ(hook_calls, 1);
    vbe_restore_state(0x000F, state.data());
    EXPECT_EQ(hooked_mode, 0x03);
    EXPECT_EQ(hook_calls, 2);
    // Removes the hook, so that mode changes in later tests don't reach this one's function.
    set_mode_change_hook(nullptr);
}

}  // namespace

}  // namespace brimsett
