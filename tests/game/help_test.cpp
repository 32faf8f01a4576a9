// The Help window on the whole program, with the play folder's pictures and
// font: its captions, its size, the page on the screen, and the next button.
#include "game/help.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/bmp.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/push_button.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/message.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/rect_list.h>
#include <brimsett/win/window.h>

#include "app/startup.h"
#include "support/whole_program.h"

namespace tarvolin {
using namespace brimsett;

namespace {

constexpr uint8_t INK = 215;

std::string euc_jp_to_utf8(const char* text) {
    iconv_t converter = iconv_open("UTF-8", "EUC-JP");
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
    std::string in(text);
    std::string out(in.size() * 4, '\0');
    char* in_at = in.data();
    size_t in_left = in.size();
    char* out_at = out.data();
    size_t out_left = out.size();
    size_t converted = iconv(converter, &in_at, &in_left, &out_at, &out_left);
    iconv_close(converter);
    EXPECT_NE(converted, static_cast<size_t>(-1)) << "not EUC-JP";
    out.resize(out.size() - out_left);
    return out;
}

TEST(HelpCaptions, AreTheSixCaptionsInEucJp) {
    const char* const expected[HELP_PAGE_COUNT] = {
        "マウスをドラッグして",       "四隅が同じ色になるように選ぶ", "四隅が消える！",
        "2X2で4点・・・そして今度は", "もっと大きく選んで",           "4X4で16点！",
    };
    for (int page = 0; page < HELP_PAGE_COUNT; ++page) {
        EXPECT_EQ(euc_jp_to_utf8(HELP_CAPTIONS[page]), expected[page]) << "page " << page;
    }
}

// The glyph codes of the play folder's font whose bitmap holds ink, read from
// the file itself: the window's own drawing, and the expectations the tests
// below draw, both go through the font reader.
std::set<long> inked_glyph_codes() {
    std::ifstream file(std::string(TARVOLIN_PLAY_DIR) + "/brimsett.dat/system.bdf");
    std::set<long> codes;
    long code = -1;
    bool in_bitmap = false, ink = false;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("ENCODING ", 0) == 0) {
            code = std::stol(line.substr(9));
        } else if (line == "BITMAP") {
            in_bitmap = true;
            ink = false;
        } else if (line == "ENDCHAR") {
            if (ink) codes.insert(code);
            in_bitmap = false;
        } else if (in_bitmap && line.find_first_not_of('0') != std::string::npos) {
            ink = true;
        }
    }
    return codes;
}

// A byte of 80h or more starts a two-byte character whose glyph code is
// (first AND 7Fh) × 256 + (second AND 7Fh).
TEST(HelpCaptions, EveryCharacterHasAGlyphWithInkInThePlayFolderFont) {
    const std::set<long> inked = inked_glyph_codes();
    ASSERT_FALSE(inked.empty()) << "the play folder's font holds no glyph with ink";
    for (int page = 0; page < HELP_PAGE_COUNT; ++page) {
        const auto* text = reinterpret_cast<const unsigned char*>(HELP_CAPTIONS[page]);
        for (size_t i = 0; text[i] != 0; ++i) {
            long code = text[i];
            if (code >= 0x80 && text[i + 1] != 0) {
                code = (code & 0x7F) * 256 + (text[i + 1] & 0x7F);
                ++i;
            }
            EXPECT_EQ(inked.count(code), 1u)
                << "page " << page << ", byte " << i << ": no glyph with ink for code 0x"
                << std::hex << code << std::dec;
        }
    }
}

// ---- On the screen ------------------------------------------------------------------

void start_game() {
    copy_play_folder();
    start_up();
    run_until_idle();
}

Window* help_panel() {
    return framed_client(help_window());
}

Window* next_button() {
    return child_with_handler(help_panel(), push_button_handler);
}

// Draws into a new memory bitmap of the panel's size, as if it were the
// panel on the screen.
template <typename Draw>
Bitmap* draw_off_screen(Draw draw) {
    Window* panel = help_panel();
    Bitmap* bitmap = create_bitmap(panel->width, panel->height);
    std::memset(bitmap->pixels, 0, static_cast<size_t>(panel->width * panel->height));
    DrawContext* dc =
        create_draw_context(bitmap, create_rect(0, 0, panel->width, panel->height), 0, 0);
    draw(dc);
    end_draw(dc);
    return bitmap;
}

// What the panel shows on a page: the framed window's background, the
// picture at the top-left corner, the caption from the picture's right edge
// and 10 pixels down. The number of pixels of the panel's screen area where
// nothing is in front of the panel and the screen differs; the pointer is
// taken out of the way first.
int panel_pixels_off_page(int16_t page) {
    packets_to(639, 479);
    run_until_idle();
    Bitmap* picture = load_bmp(HELP_PAGE_FILES[page]);
    Bitmap* expected = draw_off_screen([&](DrawContext* dc) {
        send_message(help_window()->handlers, MSG_PAINT_BACKGROUND, dc);
        dc_copy_bitmap(dc, 0, 0, picture->width, picture->height, picture, 0, 0);
        draw_text(dc, picture->width, 10, HELP_CAPTIONS[page], system_font(), INK);
    });
    int ink = 0;
    for (int i = 0; i < expected->width * expected->height; ++i) ink += expected->pixels[i] == INK;
    EXPECT_GT(ink, 0) << "the caption draws nothing";

    int origin_x, origin_y;
    window_point(help_panel(), 0, 0, &origin_x, &origin_y);
    int differences = 0;
    for (int16_t y = 0; y < expected->height; ++y) {
        for (int16_t x = 0; x < expected->width; ++x) {
            auto screen_x = static_cast<int16_t>(origin_x + x);
            auto screen_y = static_cast<int16_t>(origin_y + y);
            if (window_at_point(screen_x, screen_y) != help_panel()) continue;
            if (fake_screen_pixel(screen_x, screen_y) != expected->pixels[y * expected->width + x])
                differences++;
        }
    }
    free_bitmap(expected);
    free_bitmap(picture);
    return differences;
}

void click_next() {
    click_window(next_button());
}

TEST(HelpWindow, StartsInFrontOnPageZero) {
    start_game();
    EXPECT_EQ(first_child(root_window()), help_window());
    EXPECT_EQ(help_window()->x, 100);
    EXPECT_EQ(help_window()->y, 200);
    EXPECT_EQ(help_page_index(), 0);
    EXPECT_EQ(panel_pixels_off_page(0), 0);
}

// The longest caption, "四隅が同じ色になるように選ぶ", sets the width beside
// page 0; the button stands 5 pixels in from the right and bottom edges.
TEST(HelpWindow, PanelHoldsPageZeroBesideTheLongestCaption) {
    start_game();
    Bitmap* first_page = load_bmp(HELP_PAGE_FILES[0]);
    int16_t longest = 0;
    for (const char* caption : HELP_CAPTIONS) {
        longest = std::max(longest, text_width(caption, system_font()));
    }
    EXPECT_EQ(longest, text_width(HELP_CAPTIONS[1], system_font()));
    EXPECT_EQ(help_panel()->width, first_page->width + longest);
    EXPECT_EQ(help_panel()->height, first_page->height);
    Window* button = next_button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->x + button->width + 5, help_panel()->width);
    EXPECT_EQ(button->y + button->height + 5, help_panel()->height);
    free_bitmap(first_page);
}

TEST(HelpWindow, TheNextButtonTurnsThroughTheSixPagesAndBackToTheFirst) {
    start_game();
    for (int16_t click = 1; click <= HELP_PAGE_COUNT; ++click) {
        click_next();
        int16_t page = static_cast<int16_t>(click % HELP_PAGE_COUNT);
        ASSERT_EQ(help_page_index(), page);
        EXPECT_EQ(panel_pixels_off_page(page), 0) << "page " << page;
    }
}

TEST(HelpWindow, AReleaseOffTheButtonDoesNotTurnThePage) {
    start_game();
    int x, y;
    window_point(next_button(), 2, 2, &x, &y);
    packets_to(x, y, 1);
    run_until_idle();
    packets_to(x - 60, y - 40, 1);
    run_until_idle();
    packets_to(x - 60, y - 40, 0);
    run_until_idle();

    EXPECT_EQ(help_page_index(), 0);
    EXPECT_EQ(panel_pixels_off_page(0), 0);
}

TEST(HelpWindow, HidingAndShowingKeepsThePage) {
    start_game();
    for (int click = 0; click < 4; ++click) click_next();
    show_window(help_window(), 0);
    show_window(help_window(), 1);

    EXPECT_EQ(help_page_index(), 4);
    EXPECT_EQ(panel_pixels_off_page(4), 0);
}

// Fixture pages of other sizes than page 0: page 1 smaller, page 2 wider
// than page 0 and higher than the panel.
void write_page(const char* file, int16_t width, int16_t height, uint8_t colour) {
    Bitmap* page = create_bitmap(width, height);
    std::memset(page->pixels, colour, static_cast<size_t>(width * height));
    save_bmp(page, file);
    free_bitmap(page);
}

std::vector<uint8_t> help_window_pixels() {
    int x0, y0;
    window_point(help_window(), 0, 0, &x0, &y0);
    std::vector<uint8_t> pixels;
    for (int y = y0; y < y0 + help_window()->height; ++y) {
        for (int x = x0; x < x0 + help_window()->width; ++x)
            pixels.push_back(fake_screen_pixel(x, y));
    }
    return pixels;
}

TEST(HelpWindow, PagesOfOtherSizesAreCutToThePanelOrLeaveItsBackgroundShowing) {
    copy_play_folder();
    write_page("help/2.bmp", 40, 30, 100);
    write_page("help/3.bmp", 300, 200, 101);
    start_up();
    run_until_idle();
    ASSERT_LT(help_panel()->height, 200);

    click_next();
    EXPECT_EQ(panel_pixels_off_page(1), 0) << "the caption starts at 40";

    // Everything of the window outside the panel stays as it was.
    std::vector<uint8_t> before = help_window_pixels();
    click_next();
    EXPECT_EQ(panel_pixels_off_page(2), 0);
    std::vector<uint8_t> after = help_window_pixels();
    int x0, y0, panel_x, panel_y;
    window_point(help_window(), 0, 0, &x0, &y0);
    window_point(help_panel(), 0, 0, &panel_x, &panel_y);
    int width = help_window()->width;
    int changed_outside = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        int x = x0 + static_cast<int>(i) % width;
        int y = y0 + static_cast<int>(i) / width;
        bool in_panel = x >= panel_x && x < panel_x + help_panel()->width && y >= panel_y &&
                        y < panel_y + help_panel()->height;
        if (!in_panel && after[i] != before[i]) changed_outside++;
    }
    EXPECT_EQ(changed_outside, 0);
}

}  // namespace

}  // namespace tarvolin
