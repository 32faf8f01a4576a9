#include "viewer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/bmp.h>
#include <brimsett/gfx/display.h>
#include <brimsett/platform/dos.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/widgets/push_button.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

using namespace brimsett;

namespace {

constexpr int16_t GAP = 6;  // pixels around the buttons and the picture

std::vector<std::string> files;  // paths of the pictures, in the order of their names
size_t shown;                    // index into files of the picture shown
Viewer viewer;
Window* client;   // the buttons above the picture
Window* picture;  // the image of the file shown, or null
int16_t picture_top;

bool is_bmp(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".bmp";
}

// The BMP files of the folder, by name; none when it can't be listed.
std::vector<std::string> list_pictures(const char* folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && is_bmp(entry.path())) {
            found.push_back(entry.path().string());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The picture of the file, or null when it can't be opened or read.
Bitmap* read_picture(const std::string& path) {
    std::FILE* file = open_dos_file(path.c_str(), "rb");
    if (file == nullptr) return nullptr;
    Bitmap* bitmap = read_bmp(file);
    std::fclose(file);
    return bitmap;
}

// Makes the client large enough for what it shows below the buttons; it
// never shrinks, so a size the grip gave stays.
void fit_client(int16_t width, int16_t height) {
    int16_t new_width = std::max<int16_t>(client->width, width + 2 * GAP);
    int16_t new_height = std::max<int16_t>(client->height, picture_top + height + GAP);
    if (new_width == client->width && new_height == client->height) return;
    move_window(client, client->x, client->y, new_width, new_height);
    layout_framed_window(viewer.window);
}

// Shows file number index: its picture, or the message naming it.
void show(size_t index) {
    shown = index;
    if (picture != nullptr) {
        Bitmap* bitmap = static_cast<Bitmap*>(picture->data);
        destroy_window(picture);  // detaches it, so what it covered is painted again
        free_bitmap(bitmap);
        picture = nullptr;
    }
    std::string name = std::filesystem::path(files[index]).filename().string();
    set_window_title(viewer.window, name.c_str());
    if (Bitmap* bitmap = read_picture(files[index])) {
        show_window(viewer.message, 0);
        picture = create_image(bitmap);
        fit_client(picture->width, picture->height);
        place_child(picture, client, GAP, picture_top);
    } else {
        set_label_text(viewer.message, ("can't read " + name).c_str());
        fit_client(viewer.message->width, viewer.message->height);
        show_window(viewer.message, 1);
    }
}

// The buttons' commands: one picture on or back, round from the last to the
// first and the other way.
void show_next(void*, uint16_t code, void*) {
    if (code == MSG_COMMAND && !files.empty()) show((shown + 1) % files.size());
}

void show_previous(void*, uint16_t code, void*) {
    if (code == MSG_COMMAND && !files.empty()) show((shown + files.size() - 1) % files.size());
}

Window* button(const char* caption, MessageHandler command) {
    Window* made = create_push_button(create_label(caption, system_font(), BLACK_INDEX));
    add_handler(made, 0, command);
    return made;
}

}  // namespace

Viewer create_viewer(const char* folder, int16_t x, int16_t y) {
    files = list_pictures(folder);
    viewer.previous = button("Previous", show_previous);
    viewer.next = button("Next", show_next);
    picture_top = viewer.previous->height + 2 * GAP;
    client = create_panel(200, picture_top + 100);
    place_child(viewer.previous, client, GAP, GAP);
    place_child(viewer.next, client, viewer.previous->width + 2 * GAP, GAP);
    viewer.message = create_label("", system_font(), BLACK_INDEX);
    place_child(viewer.message, client, GAP, picture_top);

    viewer.window = create_framed_window("Viewer", client);
    add_resize_grip(viewer.window);
    place_child(viewer.window, root_window(), x, y);
    if (files.empty()) {
        set_label_text(viewer.message, ("no pictures in " + std::string(folder)).c_str());
        fit_client(viewer.message->width, viewer.message->height);
    } else {
        show(0);
    }
    return viewer;
}

Window* shown_picture() {
    return picture;
}
