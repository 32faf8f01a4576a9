// The Help window: six illustrated pages, one at a time, each a picture with
// a one-line Japanese caption to its right, and a button in the bottom-right
// corner that turns to the next page, the first again after the sixth.
#pragma once

#include <cstdint>

namespace brimsett {
struct Window;
}  // namespace brimsett

namespace tarvolin {
using namespace brimsett;

constexpr int16_t HELP_PAGE_COUNT = 6;

// Page k's picture is "help\<k + 1>.bmp".
inline constexpr const char* HELP_PAGE_FILES[HELP_PAGE_COUNT] = {
    "help\\1.bmp", "help\\2.bmp", "help\\3.bmp", "help\\4.bmp", "help\\5.bmp", "help\\6.bmp",
};
constexpr const char* NEXT_BUTTON_FILE = "next.bmp";

// The captions in EUC-JP, one a page; text_width measures and draw_text
// draws them in the system font's JIS X 0208 glyphs.
extern const char* const HELP_CAPTIONS[HELP_PAGE_COUNT];

// ---- Building ------------------------------------------------------------------

// Loads the six page pictures; first of all, with the cell pictures, so that
// the window can be built later without touching the disk for them. Null when
// all were read, otherwise the file text of the first that could not be.
const char* load_help_pages();
// Builds the Help window around a panel sized by page 0 and the widest
// caption, with the next button 5 pixels in from the panel's right and bottom
// edges, and attaches it to the root at (100, 200), in front of the windows
// there. After the pages are loaded. Null when the window was built;
// NEXT_BUTTON_FILE, with nothing attached, when the button's picture could
// not be read.
const char* create_help_window();
// The window create_help_window built, for showing and hiding it; null before.
Window* help_window();

// The page shown, 0 to 5; 0 at start. Hiding and showing the window keeps it.
int16_t help_page_index();

}  // namespace tarvolin
