// The desktop backend ends the program as the host's C library does.
#include <cstdio>
#include <cstdlib>

#include "platform/dos.h"

void exit_program(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}
