/*
 * Turns DOS-style resource paths into host paths. resource_path takes its folder from
 * resource_folder, which runs the search in choose_folder once and keeps the answer in file-level
 * state. Naming a folder or resetting drops that answer, so the next lookup searches again.
 */
#include <brimsett/widgets/resources.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <brimsett/widgets/start_state.h>

namespace brimsett {

#ifndef BRIMSETT_INSTALLED_DATA_DIR
#error "the toolkit is built with BRIMSETT_INSTALLED_DATA_DIR, its installed data folder"
#endif

// An array, not a pointer: resource_path takes the prefix length, 13, from its sizeof less the
// terminator.
static constexpr const char RESOURCE_PREFIX[] = "brimsett.dat\\";

// The flags stand apart from the strings because "" is a valid folder and can't also mean unset.
static bool folder_named = false;
static std::string named_folder;
static bool folder_chosen = false;
static std::string chosen_folder;

void set_resource_folder(const char* folder) {
    folder_named = folder != nullptr;
    named_folder = folder_named ? folder : "";
    folder_chosen = false;
}

// The path of the running executable, "" when the host can't say.
static std::string executable_path() {
    char path[4096];
    // readlink writes no terminator, so only the returned length bounds the path.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    return std::string(path, static_cast<std::size_t>(length));
}

static std::string executable_folder() {
    std::string path = executable_path();
    std::size_t last_separator = path.rfind('/');
    if (last_separator == std::string::npos) return "";
    return last_separator == 0 ? "/" : path.substr(0, last_separator);
}

std::string program_name() {
    std::string path = executable_path();
    // With no '/' in the path, npos + 1 wraps to 0 and substr returns it whole, "" included.
    return path.substr(path.rfind('/') + 1);
}

static bool holds_resources(const std::string& folder) {
    struct stat status;
    std::string resources = folder + "/brimsett.dat";
    return stat(resources.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

static std::string choose_folder() {
    if (folder_named) return named_folder;
    const char* variable = std::getenv(RESOURCE_FOLDER_VARIABLE);
    if (variable != nullptr && variable[0] != '\0') return variable;
    std::string beside = executable_folder();
    if (!beside.empty() && holds_resources(beside)) return beside;
    return BRIMSETT_INSTALLED_DATA_DIR;
}

// The reference is to the cached string, whose text changes when the folder is chosen anew.
const std::string& resource_folder() {
    if (!folder_chosen) {
        chosen_folder = choose_folder();
        folder_chosen = true;
    }
    return chosen_folder;
}

std::string resource_path(const char* dos_path) {
    const std::string& folder = resource_folder();
    if (folder.empty() || std::strncmp(dos_path, RESOURCE_PREFIX, sizeof RESOURCE_PREFIX - 1) != 0) {
        return dos_path;
    }
    // With folder "/opt/x", "brimsett.dat\cursor.bmp" becomes "/opt/x/brimsett.dat/cursor.bmp".
    std::string path = folder;
    if (path.back() != '/') path += '/';
    for (const char* c = dos_path; *c != '\0'; ++c) path += *c == '\\' ? '/' : *c;
    return path;
}

void reset_resources_state() {
    folder_named = false;
    named_folder.clear();
    folder_chosen = false;
    chosen_folder.clear();
}

}  // namespace brimsett
