// What the examples' whole-program tests share: each test runs in a fresh
// folder of its own holding the toolkit's resources, starts the toolkit on
// the test double, clicks through the test double's pointing device and
// reads back what the screen shows.
#pragma once

#include <brimsett/gfx/bitmap.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/machine.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/menu.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/widgets/resources.h>
#include <brimsett/widgets/toolkit.h>
#include <brimsett/win/main_loop.h>
#include <brimsett/win/window.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef BRIMSETT_DATA_DIR
#error "the examples' tests are built with BRIMSETT_DATA_DIR, the folder holding brimsett.dat"
#endif

// A fresh folder holding a copy of the toolkit's resources, made the
// current directory for as long as the object lives, with the test double
// installed as the machine. Each test case runs as a process of its own
// (gtest_discover_tests), so the toolkit's state starts fresh too.
class ExampleFolder {
   public:
    ExampleFolder() {
        brimsett::install_machine(brimsett::fake_machine());
        namespace fs = std::filesystem;
        path_ = (fs::temp_directory_path() / "brimsett-example-XXXXXX").string();
        if (mkdtemp(path_.data()) == nullptr || chdir(path_.c_str()) != 0) {
            ADD_FAILURE() << "no folder for the test";
            std::abort();
        }
        fs::copy(fs::path(BRIMSETT_DATA_DIR) / "brimsett.dat", "brimsett.dat",
                 fs::copy_options::recursive);
        brimsett::set_resource_folder("");  // the copy in the current directory
    }
    ~ExampleFolder() {
        std::error_code ignored;
        if (chdir("/") == 0) std::filesystem::remove_all(path_, ignored);
    }
    ExampleFolder(const ExampleFolder&) = delete;
    ExampleFolder& operator=(const ExampleFolder&) = delete;

   private:
    std::string path_;
};

class ExampleTest : public testing::Test {
   protected:
    ExampleFolder folder_;
};

// Clicks the centre of a window as it stands on the screen and runs the main
// loop until everything the click caused is done. The pointer then goes back
// to the screen's top-left corner, on the desktop, where it covers nothing a
// test reads; the loop runs before that move, which would otherwise merge
// with the release into one message at the corner.
inline void click_window(brimsett::Window* window) {
    int16_t x = window->width / 2, y = window->height / 2;
    ASSERT_EQ(brimsett::window_to_screen(window, &x, &y), 1) << "the window is not on the screen";
    brimsett::fake_click_at(x, y);
    ASSERT_EQ(brimsett::run_until_idle(), 1);
    brimsett::fake_pointer_to(0, 0);
    ASSERT_EQ(brimsett::run_until_idle(), 1);
}

// Whether the screen shows the label's text over the label's whole area:
// ink where a glyph has a set bit, anything but the ink colour elsewhere.
inline bool screen_shows_label(brimsett::Window* label) {
    const brimsett::LabelData* data = static_cast<brimsett::LabelData*>(label->data);
    int16_t left = 0, top = 0;
    if (brimsett::window_to_screen(label, &left, &top) == 0) return false;
    int16_t x = 0;
    for (const char* c = data->text; *c != '\0'; ++c) {
        const brimsett::MonoBitmap* glyph =
            brimsett::find_glyph(data->font, static_cast<uint8_t>(*c));
        if (glyph == nullptr) continue;
        for (int16_t row = 0; row < glyph->height; ++row) {
            for (int16_t column = 0; column < glyph->width; ++column) {
                int bit = row * glyph->width + column;
                bool ink = (glyph->bits[bit / 8] & (0x80 >> bit % 8)) != 0;
                bool inked =
                    brimsett::fake_screen_pixel(left + x + column, top + row) == data->colour;
                if (ink != inked) return false;
            }
        }
        x += glyph->width;
    }
    return x == label->width;
}
