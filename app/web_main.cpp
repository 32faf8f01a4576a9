// The game's entry point in the browser.
#include <brimsett/platform/machine.h>
#include <brimsett/platform/web/page.h>

#include "app/startup.h"

using namespace brimsett;
using namespace tarvolin;

int main() {
    install_machine(web_machine());
    return run_tarvolin();
}
