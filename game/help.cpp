#include "game/help.h"

#include <algorithm>
#include <iterator>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/bmp.h>
#include <brimsett/gfx/display.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/widgets/push_button.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

#include "game/start_state.h"

namespace tarvolin {
using namespace brimsett;

static constexpr int16_t CAPTION_TOP = 10;  // pixels from the panel's top to the glyph cells
static constexpr int16_t BUTTON_INSET = 5;  // pixels from the panel's right and bottom edges

// ASCII letters and digits are single bytes; everything else, the full-width
// "！" and "・" included, is two bytes. The ASCII runs stand in literals of
// their own so that no digit is taken into the hex escape before it.
const char* const HELP_CAPTIONS[HELP_PAGE_COUNT] = {
    // マウスをドラッグして
    "\xa5\xde\xa5\xa6\xa5\xb9\xa4\xf2\xa5\xc9\xa5\xe9\xa5\xc3\xa5\xb0\xa4\xb7\xa4\xc6",
    // 四隅が同じ色になるように選ぶ
    "\xbb\xcd\xb6\xf9\xa4\xac\xc6\xb1\xa4\xb8\xbf\xa7\xa4\xcb\xa4\xca\xa4\xeb\xa4\xe8\xa4\xa6"
    "\xa4\xcb\xc1\xaa\xa4\xd6",
    // 四隅が消える！
    "\xbb\xcd\xb6\xf9\xa4\xac\xbe\xc3\xa4\xa8\xa4\xeb\xa1\xaa",
    // 2X2で4点・・・そして今度は
    "2X2"
    "\xa4\xc7"
    "4"
    "\xc5\xc0\xa1\xa6\xa1\xa6\xa1\xa6\xa4\xbd\xa4\xb7\xa4\xc6\xba\xa3\xc5\xd9\xa4\xcf",
    // もっと大きく選んで
    "\xa4\xe2\xa4\xc3\xa4\xc8\xc2\xe7\xa4\xad\xa4\xaf\xc1\xaa\xa4\xf3\xa4\xc7",
    // 4X4で16点！
    "4X4"
    "\xa4\xc7"
    "16"
    "\xc5\xc0\xa1\xaa",
};

static Bitmap* help_pages[HELP_PAGE_COUNT];  // loaded once, kept for the run
static int16_t page_index;                   // the page shown, 0 to 5
static Window* the_help_window;

const char* load_help_pages() {
    for (int16_t page = 0; page < HELP_PAGE_COUNT; page++) {
        help_pages[page] = load_bmp(HELP_PAGE_FILES[page]);
        if (help_pages[page] == nullptr) return HELP_PAGE_FILES[page];
    }
    return nullptr;
}

Window* help_window() {
    return the_help_window;
}

int16_t help_page_index() {
    return page_index;
}

// Runs after the panel's own handler, which has had the background painted,
// so the caption's glyphs land on a fresh ground. A page larger than page 0
// is cut to the panel; its caption starts at its own right edge.
static void help_paint_handler(void*, uint16_t code, void* param) {
    if (code != MSG_PAINT) return;
    auto* dc = static_cast<DrawContext*>(param);
    const Bitmap* page = help_pages[page_index];
    dc_copy_bitmap(dc, 0, 0, page->width, page->height, page, 0, 0);
    draw_text(dc, page->width, CAPTION_TOP, HELP_CAPTIONS[page_index], system_font(), BLACK_INDEX);
}

// The whole framed window is repainted, and with it the new page and caption.
static void next_page_handler(void*, uint16_t code, void*) {
    if (code != MSG_COMMAND) return;
    page_index = static_cast<int16_t>((page_index + 1) % HELP_PAGE_COUNT);
    invalidate_window(the_help_window);
}

const char* create_help_window() {
    int16_t caption_width = 0;
    for (const char* caption : HELP_CAPTIONS) {
        int16_t width = text_width(caption, system_font());
        if (width > caption_width) caption_width = width;
    }
    const Bitmap* first_page = help_pages[0];
    Window* panel =
        create_panel(static_cast<int16_t>(first_page->width + caption_width), first_page->height);
    add_handler(panel, 0, help_paint_handler);
    the_help_window = create_framed_window("Help", panel);

    Bitmap* next_picture = load_bmp(NEXT_BUTTON_FILE);
    if (next_picture == nullptr) return NEXT_BUTTON_FILE;
    Window* next_button = create_push_button(create_image(next_picture));
    add_handler(next_button, 0, next_page_handler);
    place_child(next_button, panel,
                static_cast<int16_t>(panel->width - next_button->width - BUTTON_INSET),
                static_cast<int16_t>(panel->height - next_button->height - BUTTON_INSET));

    place_child(the_help_window, root_window(), 100, 200);
    return nullptr;
}

void reset_help_state() {
    std::fill(std::begin(help_pages), std::end(help_pages), nullptr);
    page_index = 0;
    the_help_window = nullptr;
}

}  // namespace tarvolin
