/*
 * Runs opening and closing of the display against a fake video card and checks what the card, the
 * BIOS call log and the program's output show afterwards. A test first describes a card with
 * fake_set_video, then calls open_display, and reads back the mode, the colour registers and the
 * window. Paths that end the program run as death tests, where a handler registered with atexit
 * prints the state the display was left in. The last tests check that the colour cube loaded on
 * opening and the conversions between colours and indexes agree.
 */
#include <brimsett/gfx/display.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/port/bios.h>
#include <brimsett/platform/port/video_card.h>

namespace brimsett {

namespace {

// The DAC as 768 levels, to compare before and after.
std::vector<uint8_t> dac_levels() {
    // The bytes are copied because a pointer into the card's registers would follow later changes,
    // and a before-and-after comparison would then compare the registers with themselves.
    const uint8_t* dac = video_card_dac();
    return std::vector<uint8_t>(dac, dac + 768);
}

// Log entries begin with the function number in hexadecimal, so a prefix selects one kind of call.
// "4F04 02" counts state restores without the size query (00) and the save (01) of the same
// function.
int calls_starting_with(const std::string& prefix) {
    int count = 0;
    for (const std::string& call : fake_bios_log()) {
        if (call.compare(0, prefix.size(), prefix) == 0) count++;
    }
    return count;
}

// Written at exit, after the system's own message, so that a death test can
// see what the program left the display in.
void report_display_at_exit() {
    std::fprintf(stderr, "[mode %04X, mode sets %d, state restores %d]\n", video_card_mode(),
                 calls_starting_with("4F02"), calls_starting_with("4F04 02"));
}

// ---- Refusals ----------------------------------------------------------------

struct Refusal {
    const char* name;
    VideoCardSettings card;
    // A regular expression, not plain text, which is why the full stops and parentheses are
    // escaped.
    const char* message;
};

// Settings not passed here keep the defaults of VideoCardSettings. In the attributes, bit 0 marks
// the window as present, bit 1 as readable and bit 2 as writable, so 0x07 is a usable window and
// 0x05 an unreadable one.
VideoCardSettings card_with(bool bios, uint16_t version, std::vector<uint16_t> modes,
                            uint8_t attributes) {
    VideoCardSettings card;
    card.bios_present = bios;
    card.vbe_version = version;
    card.modes = std::move(modes);
    card.window_a_attributes = attributes;
    return card;
}

// Every card below also lacks all that is tested after its own fault, so the
// message shows which test comes first.
const Refusal refusals[] = {
    {"no_bios", card_with(false, 0x0100, {0x0100}, 0x00), "VESA BIOS is required\\.\n"},
    {"version_1_1", card_with(true, 0x0101, {0x0100}, 0x00),
     "VBE version 1\\.2 or later is required\\.\n"},
    {"no_mode_101h", card_with(true, 0x0102, {0x0100, 0x0103}, 0x00),
     "can't find 640x480\\(8bit\\)mode\\.\n"},
    {"no_mode_list", card_with(true, 0x0200, {}, 0x07), "can't find 640x480\\(8bit\\)mode\\.\n"},
    {"window_absent", card_with(true, 0x0200, {0x0101}, 0x00), "can't use window A\\.\n"},
    {"window_absent_but_usable", card_with(true, 0x0200, {0x0101}, 0x06),
     "can't use window A\\.\n"},
    {"window_unreadable", card_with(true, 0x0200, {0x0101}, 0x05), "can't read window A\\.\n"},
    {"window_present_only", card_with(true, 0x0200, {0x0101}, 0x01), "can't read window A\\.\n"},
    {"window_unwritable", card_with(true, 0x0200, {0x0101}, 0x03), "can't write window A\\.\n"},
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class DisplayRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(DisplayRefusal, PrintsOneLineAndEndsWithStatusOneBeforeTheModeChanges) {
    const Refusal& refusal = GetParam();
    // The block runs in a child process, so its card and log don't reach the other tests. The log
    // is cleared after the card is set, so the counts cover open_display alone. The report has to
    // be registered before open_display, which doesn't return here; as exit handlers run in
    // reverse order, it also prints after any handler registered during that call. The pattern is
    // anchored at both ends, so extra output fails the test.
    EXPECT_EXIT(
        {
            fake_set_video(refusal.card);
            fake_clear_bios_log();
            fake_mirror_output_to_stderr(true);
            std::atexit(report_display_at_exit);
            open_display(nullptr);
        },
        testing::ExitedWithCode(1),
        std::string("^") + refusal.message + "\\[mode 0003, mode sets 0, state restores 0\\]\n$");
}

INSTANTIATE_TEST_SUITE_P(Cards, DisplayRefusal, testing::ValuesIn(refusals),
                         [](const testing::TestParamInfo<Refusal>& info) {
                             return std::string(info.param.name);
                         });

// ---- Opening ---------------------------------------------------------------------

TEST(OpenDisplay, AcceptsVersion12AndMode101hAnywhereInTheList) {
    // 0x0102 is the lowest version accepted, one above the refused 0x0101, and the wanted mode
    // stands last, so a search that stops early would miss it.
    fake_set_video(card_with(true, 0x0102, {0x0100, 0x0103, 0x0101}, 0x07));
    open_display(nullptr);
    EXPECT_EQ(video_card_mode(), 0x0101);
    EXPECT_EQ(fake_standard_output(), "");
}

TEST(OpenDisplay, CallsTheBiosInOrderAndLoadsTheColourCube) {
    fake_set_video(VideoCardSettings{});
    fake_clear_bios_log();
    open_display(nullptr);

    // The order matters: the current mode is read and the state saved before 4F02 sets the new
    // mode, since a later save would record the new state. The colours follow the mode set,
    // because setting a mode can reload the palette.
    std::vector<std::string> expected = {"4F00",      "4F03",      "4F04 00 000F", "4F04 01 000F",
                                         "4F01 0101", "4F02 0101", "4F05 0000"};
    char call[48];
    int reg = 0;
    // Six levels per component, 12 apart, from bright to dark, with blue changing fastest.
    // Register 138 is 3 × 36 + 5 × 6 + 0, so red is 60 - 3 × 12 = 24, green 0 and blue 60. The
    // last register written is 215.
    for (int red = 60; red >= 0; red -= 12) {
        for (int green = 60; green >= 0; green -= 12) {
            for (int blue = 60; blue >= 0; blue -= 12) {
                // The register number is hexadecimal too: register 1 with levels 60, 60, 48 is
                // logged as "1010 0001 3C 3C 30".
                std::snprintf(call, sizeof call, "1010 %04X %02X %02X %02X", reg++, red, green,
                              blue);
                expected.emplace_back(call);
            }
        }
    }
    std::vector<std::string> video_calls;
    for (const std::string& logged : fake_bios_log()) {
        if (logged[0] != 'C') video_calls.push_back(logged);  // leave out the pointing device
    }
    EXPECT_EQ(video_calls, expected);
}

TEST(OpenDisplay, ColourRegistersHoldTheCube) {
    fake_set_video(VideoCardSettings{});
    open_display(nullptr);
    struct Register {
        int index;
        uint8_t red, green, blue;
    };
    // Registers 1, 6 and 36 are each one step of a single component away from white, so swapped
    // components or a wrong nesting order would show.
    const Register registers[] = {
        {0, 60, 60, 60},  {1, 60, 60, 48},  {6, 60, 48, 60},
        {36, 48, 60, 60}, {138, 24, 0, 60}, {215, 0, 0, 0},
    };
    const uint8_t* dac = video_card_dac();
    for (const Register& r : registers) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(dac[3 * r.index], r.red);
        EXPECT_EQ(dac[3 * r.index + 1], r.green);
        EXPECT_EQ(dac[3 * r.index + 2], r.blue);
    }
}

TEST(OpenDisplay, TakesOverTheWindowOfMode101h) {
    // The line length differs from the 640 visible pixels and the granularity from the window
    // size, so a value that is assumed or mixed up shows. Kilobytes become bytes: 4 gives 4096,
    // and 64 gives 65536, which no longer fits in 16 bits.
    VideoCardSettings card;
    card.granularity_kb = 4;
    card.window_size_kb = 64;
    card.bytes_per_scan_line = 1024;
    fake_set_video(card);
    open_display(nullptr);
    const DisplayWindow& window = display_window();
    EXPECT_EQ(window.bytes_per_scan_line, 1024);
    EXPECT_EQ(window.granularity, 4096u);
    EXPECT_EQ(window.size, 65536u);
    EXPECT_EQ(window.segment, 0xA000);
    EXPECT_EQ(window.position, 0);
    EXPECT_EQ(video_card_window_position(), 0);
}

// ---- Closing ---------------------------------------------------------------------

TEST(CloseDisplay, PutsBackTheModeAndTheColourRegisters) {
    fake_set_video(VideoCardSettings{});
    std::vector<uint8_t> before = dac_levels();
    open_display(nullptr);
    // Without this the last comparison would also pass if opening had never touched the colours.
    ASSERT_NE(dac_levels(), before);
    close_display();
    EXPECT_EQ(video_card_mode(), 0x0003);
    EXPECT_EQ(dac_levels(), before);
}

// What the program found is what it leaves, not what the card powers on
// with: setting mode 03h reloads the text palette and moves the window to 0,
// so only a restore after the mode change gives these back.
TEST(CloseDisplay, PutsBackAColourAndTheWindowPositionChangedBeforeOpening) {
    fake_set_video(VideoCardSettings{});
    set_colour_register(7, 1, 2, 3);
    vbe_set_window(0, 5);
    open_display(nullptr);
    // Opening has moved the window away from 5, so finding 5 again at the end proves a restore.
    ASSERT_EQ(video_card_window_position(), 0);
    fake_clear_bios_log();
    close_display();
    // The mode is set first and the state restored second; the other way round, the mode set would
    // overwrite what was just restored.
    EXPECT_EQ(fake_bios_log(), (std::vector<std::string>{"4F02 0003", "4F04 02 000F"}));
    EXPECT_EQ(video_card_mode(), 0x0003);
    const uint8_t* dac = video_card_dac();
    EXPECT_EQ(dac[3 * 7], 1);
    EXPECT_EQ(dac[3 * 7 + 1], 2);
    EXPECT_EQ(dac[3 * 7 + 2], 3);
    EXPECT_EQ(video_card_window_position(), 5);
}

// Out of memory for the state buffer: nothing has changed yet, so the way out
// through xalloc must leave the text mode alone for its message.
TEST(CloseDisplay, WithoutSavedStateLeavesTheDisplayAlone) {
    // Allocations fail from the first one on. The exit status is 0 here, unlike the 1 of a refused
    // card.
    EXPECT_EXIT(
        {
            fake_set_video(VideoCardSettings{});
            fake_clear_bios_log();
            fake_mirror_output_to_stderr(true);
            std::atexit(report_display_at_exit);
            fake_fail_allocations_from(1);
            open_display(nullptr);
        },
        testing::ExitedWithCode(0),
        "^no memory\\.\n\\[mode 0003, mode sets 0, state restores 0\\]\n$");
}

// Out of memory once the mode is set (for the pointer's queues): the way out
// puts everything back.
TEST(CloseDisplay, AfterTheModeChangePutsEverythingBackOnTheWayOut) {
    // The first allocation succeeds and the second fails. The saved levels are static because
    // atexit takes a plain function, so the lambda can't capture them. They are also initialised
    // before the handler is registered, which means they are destroyed only after it has run.
    EXPECT_EXIT(
        {
            fake_set_video(VideoCardSettings{});
            static std::vector<uint8_t> before = dac_levels();
            std::atexit([] {
                std::fprintf(stderr, "[mode %04X, colours %s]\n", video_card_mode(),
                             dac_levels() == before ? "restored" : "changed");
            });
            fake_mirror_output_to_stderr(true);
            fake_fail_allocations_from(2);
            open_display(nullptr);
        },
        testing::ExitedWithCode(0), "^no memory\\.\n\\[mode 0003, colours restored\\]\n$");
}

// ---- The colour cube ---------------------------------------------------------------

TEST(RgbToIndex, TakesTheCubeLevelAtOrBelowEachComponent) {
    struct Case {
        uint16_t red, green, blue, index;
    };
    // The expected values follow 215 - (36 r + 6 g + b), where each step is the component divided
    // by 51, rounded down. (128, 0, 255) has steps 2, 0 and 5, so 215 - 77 = 138. The greys 50 and
    // 51 sit on either side of a step: 50 still counts as 0, while 51 gives 215 - 43 = 172.
    const Case cases[] = {
        {0, 0, 0, 215},
        {255, 255, 255, 0},
        {128, 0, 255, 138},
        {50, 50, 50, 215},
        {51, 51, 51, 172},
        {255, 0, 0, 35},
        {0, 255, 0, 185},
        {0, 0, 255, 210},
        {0x1FF, 0x100, 0x133, 34},  // only the low 8 bits count: (255, 0, 51)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rgb_to_index(c.red, c.green, c.blue), c.index)
            << c.red << ", " << c.green << ", " << c.blue;
    }
}

TEST(IndexLevels, InvertRgbToIndexOverTheCube) {
    // Holds for the 216 cube indexes. The levels returned must be exact multiples of 51, because
    // one less would round down to the next darker step. Index 138 gives 102, 0, 255, which
    // matches register 138 at 12 per step: 24, 0, 60.
    for (uint16_t index = 0; index < 216; index++) {
        EXPECT_EQ(rgb_to_index(index_red(index), index_green(index), index_blue(index)), index);
    }
    EXPECT_EQ(index_red(0), 255);
    EXPECT_EQ(index_green(215), 0);
    EXPECT_EQ(index_red(138), 102);
    EXPECT_EQ(index_green(138), 0);
    EXPECT_EQ(index_blue(138), 255);
}

}  // namespace

}  // namespace brimsett
