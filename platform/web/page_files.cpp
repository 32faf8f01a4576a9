// The browser backend's files, the page's side in saved.js: the play folder
// is the page's memory file system, read and written as on a host
// (dos_files), and a kept file's lock is the page's own, which reads the
// stored file in as it is taken and stores the new one before it is given
// up (saved.js says how).
#include <brimsett/platform/web/page_files.h>

#include <emscripten.h>

#include <brimsett/platform/dos.h>
#include <brimsett/platform/machine.h>
#include <brimsett/platform/port/dos_files.h>
#include <brimsett/platform/port/machine_services.h>

namespace brimsett {

namespace {

// Yields to the browser until this tab holds the lock of the file at path
// and the stored file is in the play folder; a handle, or -1.
EM_ASYNC_JS(int, page_lock_file, (const char* path),
            { return await BrimsettSaved.lock(UTF8ToString(path)); });
// Yields to the browser until the new file is stored, then gives the lock up.
EM_ASYNC_JS(void, page_unlock_file, (int lock), { await BrimsettSaved.unlock(lock); });
// The name of the next file another tab saved, into name; 0 when none.
EM_JS(int, page_take_changed_file, (char* name, int size), {
    const changed = BrimsettSaved.takeChanged();
    if (changed === null) return 0;
    stringToUTF8(changed, name, size);
    return 1;
});

int lock_file(const char* dos_path) {
    return dos_path != nullptr ? page_lock_file(dos_path) : -1;
}

void unlock_file(int lock) {
    if (lock >= 0) page_unlock_file(lock);
}

}  // namespace

const FileServices& page_files() {
    static const FileServices files = [] {
        FileServices f = dos_files();
        f.lock = lock_file;
        f.unlock = unlock_file;
        return f;
    }();
    return files;
}

void take_changed_files() {
    char name[64];
    while (page_take_changed_file(name, sizeof name) != 0) announce_dos_file_change(name);
}

}  // namespace brimsett
