// Draws the pictures of the play folder into the folder named on the command
// line, creating it and the folders inside it as needed.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/machine.h>

#include "assets/pictures/pictures.h"

using namespace brimsett;
using namespace tarvolin;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <play folder>\n", argv[0]);
        return 2;
    }
    // The system opens its files relative to the current directory, so the
    // pictures are written from inside the play folder.
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    std::filesystem::current_path(argv[1], error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    install_machine(fake_machine());
    write_all_pictures();
    return 0;
}
