// The DOS services and the rest of the machine the system relies on: the
// console, files by relative DOS path, the calendar clock, the heap, standard
// output and program exit. Each backend answers them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace brimsett {

// ---- Console, interrupt 21h ------------------------------------------------

// 0Bh: AL = FFh when a byte is waiting, 00h when not. Never waits.
uint8_t console_key_waiting();
// 07h: reads one byte without echo, waiting for it. An extended key is read
// as 0 and then its scan code.
uint8_t console_read_byte();

// ---- Files ------------------------------------------------------------------

// Opens a file by relative DOS path ("cell\red.bmp"): each backslash becomes
// the host's separator, nothing else changes. Mode as for fopen. Null when
// the file can't be opened.
std::FILE* open_dos_file(const char* dos_path, const char* mode);

// Puts the file at new_dos_path in the place of dos_path in one step, so that
// dos_path holds either its old content or the new one, never a part. Done
// only where the program could have opened dos_path for writing itself:
// when nothing is there, or a regular file the user may write. A file made
// read-only, another user's file, a link, a named pipe or a directory stays
// as it is, and so does the file at new_dos_path. True when replaced.
bool replace_dos_file(const char* new_dos_path, const char* dos_path);

// ---- Clock, heap, output, exit ----------------------------------------------

// Calendar time in whole seconds.
uint32_t calendar_seconds();
// A block of size bytes, not cleared; null when the heap refuses, and always
// for a request of 0 bytes.
void* heap_allocate(std::size_t size);
void heap_release(void* block);
// Writes text to standard output at once.
void write_standard_output(const char* text);
// Ends the program with the normal exit processing.
[[noreturn]] void exit_program(int status);

}  // namespace brimsett
