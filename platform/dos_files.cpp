// Files by relative DOS path, for both backends: the host's current directory
// stands for the DOS current directory.
#include <string>

#include "platform/dos.h"

std::FILE* open_dos_file(const char* dos_path, const char* mode) {
    if (dos_path == nullptr || mode == nullptr) return nullptr;
    std::string host_path(dos_path);
    for (char& c : host_path)
        if (c == '\\') c = '/';
    return std::fopen(host_path.c_str(), mode);
}
