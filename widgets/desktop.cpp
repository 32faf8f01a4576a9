// The desktop window and the toolkit pictures read with it.
#include <brimsett/widgets/desktop.h>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/bmp.h>
#include <brimsett/widgets/resources.h>
#include <brimsett/widgets/start_state.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

namespace brimsett {

// Start-up loads two bitmaps and puts one full-screen window under the root; from then on each
// MSG_PAINT sent to that window tiles the first bitmap over it. These three pointers are the only
// link between start-up, the accessors and the handler. The handler reads desktop_image without a
// null check, so init_desktop must have loaded it before any paint arrives.
static Bitmap* desktop_image = nullptr;  // from DESKTOP_PICTURE_FILE
static Bitmap* resize_image = nullptr;   // from RESIZE_PICTURE_FILE
static Window* desktop = nullptr;

const char* init_desktop() {
    desktop_image = load_bmp(resource_path(DESKTOP_PICTURE_FILE).c_str());
    if (desktop_image == nullptr) return DESKTOP_PICTURE_FILE;
    desktop = create_window(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    declare_drawing_handler(desktop_handler, 0);
    add_handler(desktop, 0, desktop_handler);
    attach_window(desktop, root_window());
    resize_image = load_bmp(resource_path(RESIZE_PICTURE_FILE).c_str());
    // Failure here comes after the attach: the desktop window stays under the root and
    // desktop_window is already non-null.
    if (resize_image == nullptr) return RESIZE_PICTURE_FILE;
    return nullptr;
}

Window* desktop_window() {
    return desktop;
}
Bitmap* resize_picture() {
    return resize_image;
}

void desktop_handler(void* data, uint16_t code, void* param) {
    if (code != MSG_PAINT) return;
    auto* window = static_cast<Window*>(data);
    auto* context = static_cast<DrawContext*>(param);
    dc_tile_bitmap(context, 0, 0, window->width, window->height, desktop_image, 0, 0,
                   desktop_image->width, desktop_image->height, 0, 0);
}

// Forgets the pointers without releasing the bitmaps or the window, so both accessors return null
// until init_desktop runs again.
void reset_desktop_state() {
    desktop_image = nullptr;
    resize_image = nullptr;
    desktop = nullptr;
}

}  // namespace brimsett
