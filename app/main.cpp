// The game's entry point. The command line is not read.
#include "app/startup.h"

using namespace tarvolin;

int main() {
    return run_tarvolin();
}
