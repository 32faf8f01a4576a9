#include <brimsett/platform/web/page_events.h>

#include <cstdint>

#include <brimsett/platform/host/host_machine.h>

namespace brimsett {

BrowserKeyAction page_key_down(const BrowserKeyPress& press) {
    BrowserKeyAction action = browser_key_action(press);
    host_console_bytes(action.console.data(), action.console.size());
    return action;
}

}  // namespace brimsett

// Kept in the program for the page's script, which is the only caller.
extern "C" __attribute__((used)) void page_pointer_event(int x, int y, int buttons) {
    brimsett::host_pointer(x, y, static_cast<uint8_t>(buttons));
}
