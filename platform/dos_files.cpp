// Files by relative DOS path, for every backend on a POSIX host: the host's
// current directory stands for the DOS current directory.
#include <brimsett/platform/dos_files.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <brimsett/platform/machine.h>

namespace brimsett {

// Each backslash of a DOS path becomes the host's separator.
static std::string host_path(const char* dos_path) {
    std::string path(dos_path);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// The open flags of an fopen mode: "r", "w" or "a", then "b", "t" or "+" in
// any order. False for any other mode.
static bool open_flags(const char* mode, int* flags) {
    switch (mode[0]) {
        case 'r':
            *flags = O_RDONLY;
            break;
        case 'w':
            *flags = O_WRONLY | O_CREAT | O_TRUNC;
            break;
        case 'a':
            *flags = O_WRONLY | O_CREAT | O_APPEND;
            break;
        default:
            return false;
    }
    for (const char* c = mode + 1; *c != '\0'; ++c) {
        if (*c == '+') {
            *flags = (*flags & ~(O_RDONLY | O_WRONLY)) | O_RDWR;
        } else if (*c != 'b' && *c != 't') {
            return false;
        }
    }
    return true;
}

// Anybody can put anything in the current directory, so a file is opened
// without waiting: a named pipe in place of a file to read or write would
// otherwise hold the program until another process opens its other end. A
// file to be read must then be a regular file, since a directory reads as
// nothing and a device may never come to an end; any other is as good as
// missing. A file to be written is never reached through a link in its
// place: a link planted there would otherwise have the program overwrite
// whatever file it points to. Once open, the file is read and written as
// any file is.
static std::FILE* open_file(const char* dos_path, const char* mode) {
    if (dos_path == nullptr || mode == nullptr) return nullptr;
    int flags;
    if (!open_flags(mode, &flags)) return nullptr;

    if (mode[0] != 'r') flags |= O_NOFOLLOW;
    int fd = open(host_path(dos_path).c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat status;
    bool usable = fstat(fd, &status) == 0 && (mode[0] != 'r' || S_ISREG(status.st_mode));
    if (usable) usable = fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
    std::FILE* file = usable ? fdopen(fd, mode) : nullptr;
    if (file == nullptr) close(fd);
    return file;
}

// Whether the file could be opened for writing is asked by opening it so, as
// open_dos_file would: without following a link, without waiting on a named
// pipe, and without changing it. Permission checks of any kind (mode bits,
// owner, access lists, a read-only mount) are the host's own that way.
static bool replace_file(const char* new_dos_path, const char* dos_path) {
    if (new_dos_path == nullptr || dos_path == nullptr) return false;
    const std::string path = host_path(dos_path);
    int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat status;
        bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
        close(fd);
        if (!regular) return false;
    } else if (errno != ENOENT) {
        return false;
    }
    return std::rename(host_path(new_dos_path).c_str(), path.c_str()) == 0;
}

const FileServices& dos_files() {
    static const FileServices files = {open_file, replace_file};
    return files;
}

}  // namespace brimsett
