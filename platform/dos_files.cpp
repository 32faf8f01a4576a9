// Files by relative DOS path, for every backend on a POSIX host: the host's
// current directory stands for the DOS current directory.
#include <brimsett/platform/port/dos_files.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <brimsett/platform/dos.h>
#include <brimsett/platform/machine.h>
#include <brimsett/platform/port/machine_services.h>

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

static bool remove_file(const char* dos_path) {
    return dos_path != nullptr && unlink(host_path(dos_path).c_str()) == 0;
}

// ---- Steps ---------------------------------------------------------------------

static void (*step_hook)(const char* step);

void set_dos_file_step_hook(void (*hook)(const char* step)) {
    step_hook = hook;
}

static void step(const char* name) {
    if (step_hook != nullptr) step_hook(name);
}

// ---- Replacing a file whole -----------------------------------------------------

// The folder part of a host path, "." for a name alone, and the name.
static std::string folder_of(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

static std::string name_of(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// This host's name, which tells runs on different hosts apart in a folder
// they share.
static std::string host_name() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "host";
    for (char* c = name; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\') *c = '_';
    return name;
}

// The replacement of the file named name by the run pid: "name.PID@HOST.new".
static std::string replacement_name(const std::string& name, long pid) {
    return name + "." + std::to_string(pid) + "@" + host_name() + ".new";
}

// The run that made a replacement of the file named name, from the name of
// the replacement; 0 when entry is no replacement of it made on this host.
static long replacement_maker(const std::string& entry, const std::string& name) {
    const std::string suffix = "@" + host_name() + ".new";
    const std::string prefix = name + ".";
    if (entry.size() <= prefix.size() + suffix.size()) return 0;
    if (entry.compare(0, prefix.size(), prefix) != 0) return 0;
    if (entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) return 0;
    const std::string digits = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::strtol(digits.c_str(), nullptr, 10);
}

// Takes away the replacements of the file named name in folder that runs
// which have ended left behind: their process is gone, or is this one (its
// own replacements are made one at a time, so an older one is a leftover).
// A run still going keeps its file, whether it holds the lock or not.
static void remove_leftover_replacements(const std::string& folder, const std::string& name) {
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return;
    std::vector<std::string> leftovers;
    while (dirent* entry = readdir(listing)) {
        long maker = replacement_maker(entry->d_name, name);
        if (maker == 0) continue;
        bool ended = maker == static_cast<long>(getpid()) ||
                     (kill(static_cast<pid_t>(maker), 0) != 0 && errno == ESRCH);
        if (ended) leftovers.push_back(entry->d_name);
    }
    closedir(listing);
    for (const std::string& leftover : leftovers) unlink((folder + "/" + leftover).c_str());
}

static std::FILE* open_replacement(const char* dos_path, const char* mode,
                                   std::string* new_dos_path) {
    new_dos_path->clear();
    if (dos_path == nullptr || mode == nullptr || mode[0] != 'w') return nullptr;
    const std::string path = host_path(dos_path);
    const std::string folder = folder_of(path);
    const std::string name = name_of(path);
    remove_leftover_replacements(folder, name);

    const std::string replacement = replacement_name(name, static_cast<long>(getpid()));
    const std::string replacement_path = folder + "/" + replacement;
    // O_EXCL: made here and now, never through whatever stands there.
    int fd = open(replacement_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    // The file it replaces keeps its permissions: a record the player keeps
    // private stays private.
    struct stat old;
    bool made = true;
    if (lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        made = fchmod(fd, old.st_mode & 0777) == 0;
    std::FILE* file = made ? fdopen(fd, mode) : nullptr;
    if (file == nullptr) {
        close(fd);
        unlink(replacement_path.c_str());
        return nullptr;
    }
    // The same path as the caller wrote it: its folder part as it stands.
    const std::string dos(dos_path);
    std::string::size_type separator = dos.find_last_of("\\/");
    *new_dos_path = (separator == std::string::npos ? "" : dos.substr(0, separator + 1)) + replacement;
    step("opened");
    return file;
}

static bool flush_file(std::FILE* file) {
    step("written");
    if (file == nullptr || std::fflush(file) != 0) return false;
    bool flushed = fsync(fileno(file)) == 0;
    if (flushed) step("flushed");
    return flushed;
}

// Whether the user may write the file by its permission bits, read as the
// host reads them for anybody but the superuser: the owner's, else the
// group's, else everybody else's. The superuser may open any file, so
// without this a record made read-only would be replaced all the same.
static bool writable_by_permissions(const struct stat& status) {
    if (geteuid() == status.st_uid) return (status.st_mode & S_IWUSR) != 0;
    bool in_group = getegid() == status.st_gid;
    if (!in_group) {
        int count = getgroups(0, nullptr);
        std::vector<gid_t> groups(count > 0 ? static_cast<size_t>(count) : 0);
        if (count > 0 && getgroups(count, groups.data()) == count)
            for (gid_t group : groups) in_group = in_group || group == status.st_gid;
    }
    return (status.st_mode & (in_group ? S_IWGRP : S_IWOTH)) != 0;
}

// Has the host put the folder's list of names on its disk, the rename in it.
static void flush_folder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Whether the file could be opened for writing is asked by opening it so, as
// open_dos_file would: without following a link, without waiting on a named
// pipe, and without changing it. Permission checks of any kind (mode bits,
// owner, access lists, a read-only mount) are the host's own that way; its
// own permission bits are asked as well, which the superuser passes by
// otherwise. A file of more than one name is one the user keeps in more
// than one place: a rename would cut it in two.
static bool replace_file(const char* new_dos_path, const char* dos_path) {
    if (new_dos_path == nullptr || dos_path == nullptr) return false;
    const std::string path = host_path(dos_path);
    int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat status;
        bool replaceable = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                           status.st_nlink == 1 && writable_by_permissions(status);
        close(fd);
        if (!replaceable) return false;
    } else if (errno != ENOENT) {
        return false;
    }
    if (std::rename(host_path(new_dos_path).c_str(), path.c_str()) != 0) return false;
    flush_folder(folder_of(path));
    step("replaced");
    return true;
}

// ---- File locks ------------------------------------------------------------------

// The lock file of the file at path: its name with the extension "lck".
static std::string lock_path(const std::string& path) {
    std::string::size_type dot = path.rfind('.');
    std::string::size_type slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".lck";
    return path.substr(0, dot) + ".lck";
}

// flock: the host gives the lock up when the program ends, however it ends,
// and it holds on a folder shared over the network too. The lock file is
// opened for writing where it can be (a network folder locks only such a
// file), else for reading: a lock file left by another user, or whatever
// stands under its name, a directory even, still serves to lock. It is
// never removed, since a program waiting on it would then hold the lock of
// a file no other program sees.
static int lock_file(const char* dos_path) {
    if (dos_path == nullptr) return -1;
    const std::string path = lock_path(host_path(dos_path));
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(fd);
            return -1;
        }
    }
    step("locked");
    return fd;
}

static void unlock_file(int lock) {
    if (lock < 0) return;
    step("unlocking");
    flock(lock, LOCK_UN);
    close(lock);
}

const FileServices& dos_files() {
    static const FileServices files = {open_file,  remove_file, open_replacement,
                                       flush_file, replace_file, lock_file,
                                       unlock_file};
    return files;
}

}  // namespace brimsett
