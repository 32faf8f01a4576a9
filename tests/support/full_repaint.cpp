#include "support/full_repaint.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/bmp.h>
#include <brimsett/gfx/display.h>
#include <brimsett/platform/port/video_card.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

namespace brimsett {

namespace {


// The screen's rows as display memory holds them, 640 bytes each. Display
// memory is read and written directly, so the display window and the BIOS
// log stay as the change left them.
void grab_rows(std::vector<uint8_t>* pixels) {
    pixels->resize(std::size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    const uint8_t* memory = video_card_memory();
    const std::size_t line = video_card_bytes_per_scan_line();
    for (std::size_t y = 0; y < SCREEN_HEIGHT; y++)
        std::memcpy(pixels->data() + y * SCREEN_WIDTH, memory + y * line, SCREEN_WIDTH);
}

void put_rows(const std::vector<uint8_t>& pixels) {
    uint8_t* memory = video_card_memory();
    const std::size_t line = video_card_bytes_per_scan_line();
    for (std::size_t y = 0; y < SCREEN_HEIGHT; y++)
        std::memcpy(memory + y * line, pixels.data() + y * SCREEN_WIDTH, SCREEN_WIDTH);
}

// Where a failing comparison leaves its pictures: beside the test binary, as
// each test runs in a temporary directory that goes when it ends.
std::string output_path(const std::string& name) {
    std::error_code error;
    std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string file = std::string(test->test_suite_name()) + "." + test->name() + "-" + name;
    for (char& c : file) {
        if (c == '/') c = '_';
    }
    return ((error ? std::filesystem::current_path() : binary.parent_path()) / file).string();
}

void write_screen(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    write_bmp(screen_bitmap(), file);
    std::fclose(file);
}

}  // namespace

::testing::AssertionResult screen_is_full_repaint(const std::string& label) {
    // Kept between calls: the monkey and the repaint oracle compare screens
    // thousands of times.
    static std::vector<uint8_t> actual, expected;
    grab_rows(&actual);
    for (std::size_t y = 0; y < SCREEN_HEIGHT; y++)
        std::memset(video_card_memory() + y * video_card_bytes_per_scan_line(),
                    CLEARED_BEFORE_REPAINT, SCREEN_WIDTH);
    invalidate_window(root_window());
    grab_rows(&expected);
    if (std::memcmp(actual.data(), expected.data(), actual.size()) == 0)
        return ::testing::AssertionSuccess();

    int differences = 0, first = -1;
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; i++) {
        if (actual[i] == expected[i]) continue;
        if (first < 0) first = i;
        differences++;
    }
    std::string expected_path = output_path(label + "-expected.bmp");
    std::string actual_path = output_path(label + "-actual.bmp");
    write_screen(expected_path);
    put_rows(actual);
    write_screen(actual_path);
    put_rows(expected);
    return ::testing::AssertionFailure()
           << differences << " pixels differ from a full repaint, the first at ("
           << first % SCREEN_WIDTH << ", " << first / SCREEN_WIDTH << "): " << int(actual[first])
           << " instead of " << int(expected[first]) << "; see " << actual_path << " and "
           << expected_path;
}

}  // namespace brimsett
