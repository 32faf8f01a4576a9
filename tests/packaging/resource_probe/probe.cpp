// Brings the toolkit up and down on the test double and prints the folder
// its resources were read from; a resource that can't be read ends it with
// the toolkit's refusal instead.
#include <cstdio>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/machine.h>
#include <brimsett/widgets/resources.h>
#include <brimsett/widgets/toolkit.h>

int main() {
    brimsett::install_machine(brimsett::fake_machine());
    brimsett::start_toolkit();
    brimsett::stop_toolkit();
    std::printf("%s\n", brimsett::resource_folder().c_str());
    return 0;
}
