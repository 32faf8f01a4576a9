// Program API.
// Bringing the toolkit up and down, for a program's shell: the fixed order
// of start-up that every program on the toolkit goes through before it
// builds its own windows, and the refusal to run without a data file.
#pragma once

namespace brimsett {

// The pointer image, read first of all files.
constexpr const char* POINTER_IMAGE_FILE = "brimsett.dat\\cursor.bmp";

// Brings the toolkit up, each step needing the ones before it: the pointer
// image and the system font are read, the display opened, the pointing
// device enabled, and the pointer records, the desktop and the message queue
// created. The program then builds its windows and runs the main loop.
// Ends the program instead when the display refuses or one of the toolkit's
// files can't be read (refuse_missing_file); the pointer image and the font
// are read before the screen changes, so that such a refusal leaves the
// text screen as it was.
void start_toolkit();
// Switches the pointing device off, then puts back the video mode and state
// found at start-up. Nothing is released.
void stop_toolkit();
// Puts every module of the toolkit back to its start state, as a program
// finds it before start_toolkit: no root, windows, queues, focus or capture,
// no display opened and no pointer, no font or border set loaded, the quit
// flag clear and the main loop's answers the standard ones. The blocks the
// old state held are not released (the toolkit keeps what it allocates to
// the end), and the machine underneath is left as it is: a test double has
// a reset of its own. For tests that run many programs in one process.
void reset_toolkit();

// Every data file is one the program can't run without. Each step of
// start-up that reads files names the first it could not read, having built
// nothing on it, and start-up refuses right after that step with this: the
// pointing device is switched off and the display put back if start-up had
// got that far, then "can't read <path>.\n" is written and the program ends
// with status 1, so that the line is seen on the text screen and the program
// never runs half-drawn. A resource read from a folder other than the current
// directory (resources.h) is named by the host path tried, after the
// program's name: "counter: can't read /usr/share/brimsett/brimsett.dat/
// cursor.bmp.\n". A program refuses its own files the same way.
//
// The widgets rely on it: none keeps a stand-in for the desktop's or the
// grip's picture or for the system font, since no widget is built once one
// of them is found missing. The one data file that may be missing is a
// border-set piece, which takes its counterpart from the other look
// (border_set.h).
[[noreturn]] void refuse_missing_file(const char* path);

}  // namespace brimsett
