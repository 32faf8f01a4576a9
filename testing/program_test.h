// Program API. Helpers for a program's whole-program tests on the test
// double (brimsett::fake in place of a desktop backend): a fresh play folder
// for each test, a click on a window through the test double's pointing
// device, and a check of what the screen shows of a label. They report
// through their results, so they serve any test framework:
//
//     brimsett::PlayFolder folder(BRIMSETT_DATA_DIR);  // as find_package sets it
//     brimsett::start_toolkit();
//     Counter counter = create_counter(200, 160);
//     ASSERT_TRUE(brimsett::click_window(counter.button));
//     EXPECT_TRUE(brimsett::screen_shows_label(counter.number));
//
// Each test case should run as a process of its own (gtest_discover_tests
// does so), since the toolkit keeps its state in its modules.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/machine.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/widgets/resources.h>
#include <brimsett/win/main_loop.h>
#include <brimsett/win/window.h>

namespace brimsett {

// ---- The play folder -------------------------------------------------------------

// A fresh temporary folder, the current directory for as long as the object
// lives, holding a copy of the folder brimsett.dat of data_folder (the
// BRIMSETT_DATA_DIR that find_package (brimsett) sets), from which the
// toolkit then reads its resources; the test double is installed as the
// machine. Whatever the program writes lands in the folder, which goes
// with the object. Ends the test program with a line on standard error
// when the folder can't be made or the resources can't be copied.
class PlayFolder {
   public:
    explicit PlayFolder(const char* data_folder) {
        namespace fs = std::filesystem;
        install_machine(fake_machine());
        std::error_code error;
        path_ = (fs::temp_directory_path(error) / "brimsett-play-XXXXXX").string();
        if (error || mkdtemp(path_.data()) == nullptr || chdir(path_.c_str()) != 0) {
            refuse("can't make a play folder in the temporary folder");
        }
        fs::copy(fs::path(data_folder) / "brimsett.dat", "brimsett.dat",
                 fs::copy_options::recursive, error);
        if (error) refuse(("can't copy brimsett.dat from " + std::string(data_folder)).c_str());
        set_resource_folder("");  // the copy, in the current directory
    }
    ~PlayFolder() {
        std::error_code ignored;
        if (chdir("/") == 0) std::filesystem::remove_all(path_, ignored);
    }
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;

    // The folder's full path.
    const std::string& path() const { return path_; }

   private:
    [[noreturn]] static void refuse(const char* why) {
        std::fprintf(stderr, "PlayFolder: %s\n", why);
        std::abort();
    }
    std::string path_;
};

// ---- Input -------------------------------------------------------------------------

// Clicks the centre of a window as it stands on the screen and runs the main
// loop until everything the click caused is done. The pointer then goes back
// to the screen's top-left corner, on the desktop, where it covers nothing a
// test reads; the loop runs before that move, which would otherwise merge
// with the release into one message at the corner. False when the window is
// not on the screen (nothing is clicked then) or when the click ended the
// main loop.
inline bool click_window(Window* window) {
    int16_t x = static_cast<int16_t>(window->width / 2);
    int16_t y = static_cast<int16_t>(window->height / 2);
    if (window_to_screen(window, &x, &y) == 0) return false;
    fake_click_at(x, y);
    if (run_until_idle() == 0) return false;
    fake_pointer_to(0, 0);
    return run_until_idle() != 0;
}

// ---- The screen ----------------------------------------------------------------------

// Whether the screen shows the label's text over the label's whole area:
// ink where a glyph has a set bit, anything but the ink colour elsewhere.
// The text's characters are read as the label draws them (font.h), a byte
// of 80h or more starting a two-byte character.
inline bool screen_shows_label(Window* label) {
    const Font* font = label_font(label);
    uint16_t colour = label_colour(label);
    int16_t left = 0, top = 0;
    if (window_to_screen(label, &left, &top) == 0) return false;
    int x = 0;
    for (const auto* c = reinterpret_cast<const uint8_t*>(label_text(label)); *c != 0; ++c) {
        uint16_t code = *c;
        if (code >= 0x80) {
            if (c[1] == 0) break;  // a two-byte character cut short draws nothing
            code = double_byte_code(c[0], c[1]);
            ++c;
        }
        const MonoBitmap* glyph = find_glyph(font, code);
        if (glyph == nullptr) continue;
        for (int row = 0; row < glyph->height; ++row) {
            for (int column = 0; column < glyph->width; ++column) {
                int bit = row * glyph->width + column;
                bool ink = (glyph->bits[bit / 8] & (0x80 >> bit % 8)) != 0;
                bool inked = fake_screen_pixel(left + x + column, top + row) == colour;
                if (ink != inked) return false;
            }
        }
        x += glyph->width;
    }
    return x == label->width;
}

}  // namespace brimsett
