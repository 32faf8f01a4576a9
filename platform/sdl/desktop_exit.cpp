// The desktop backend ends the program as the host's C library does.
#include <cstdio>
#include <cstdlib>

#include <brimsett/platform/dos.h>

namespace brimsett {

void exit_program(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}

}  // namespace brimsett
