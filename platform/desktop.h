// Program API.
// What the desktop asks of the program beyond the DOS machine: closing the
// window (or SIGINT, SIGTERM) calls the close handler, and the main loop
// idles instead of spinning. The test double answers both without waiting.
#pragma once

namespace brimsett {

using CloseHandler = void (*)();

// Names the program to the host: the title of the desktop window and the
// first word of the backend's own messages on standard error. Called before
// the display opens; the backend keeps its own copy. "brimsett" until then.
void set_desktop_title(const char* title);

// Registers the function called, in the main flow, when the user closes the
// window or the process is asked to end.
void set_close_handler(CloseHandler handler);

// Presents the frame if it changed, then waits until host input arrives. A
// present held back by the display's refresh ends the wait when it is due;
// input gathered earlier and not yet taken by the machine ends it at once.
void idle_wait();

}  // namespace brimsett
