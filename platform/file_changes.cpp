// Files that another copy of the program changed while this one runs, as
// the backend learns of them: the one file watched and who is told.
#include <string>

#include <brimsett/platform/dos.h>

namespace brimsett {

namespace {

std::string watched_path;          // as the watcher named it
void (*watcher)() = nullptr;       // null: nothing watched

}  // namespace

void watch_dos_file(const char* dos_path, void (*changed)()) {
    bool watching = dos_path != nullptr && changed != nullptr;
    watched_path = watching ? dos_path : "";
    watcher = watching ? changed : nullptr;
}

void announce_dos_file_change(const char* dos_path) {
    if (watcher != nullptr && dos_path != nullptr && watched_path == dos_path) watcher();
}

}  // namespace brimsett
