// Program API.
// The DOS services and the rest of the machine the system relies on: the
// console, files by relative DOS path, the calendar clock, the heap, standard
// output and program exit. Each backend answers them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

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

// Takes the file at dos_path away (a link itself, not what it names). True
// when done.
bool remove_dos_file(const char* dos_path);

// A file that is to take the place of the file at dos_path once complete:
// made beside it under a name of its own for this program and this run
// ("record.txt.PID@HOST.new"), only where nothing stands under that name,
// and with the permissions of the file at dos_path when one is there. Mode
// "w" or "wb". Before it is made, what earlier runs that have ended left
// there under such names is removed, and never the file of a run still
// going. Null when it can't be made; *new_dos_path then is empty.
std::FILE* open_replacement_dos_file(const char* dos_path, const char* mode,
                                     std::string* new_dos_path);

// Writes what the file's buffer holds and has the host put the file's
// content on its disk, so that it outlasts a power cut. True when both
// were done.
bool flush_dos_file(std::FILE* file);

// Puts the file at new_dos_path in the place of dos_path in one step, so that
// dos_path holds either its old content or the new one, never a part, then
// has the host put the folder on its disk. Done only where the program could
// have opened dos_path for writing itself: when nothing is there, or a
// regular file the user may write by its permissions, with no other name
// (a hard link). A file made read-only, another user's file, a link, a
// named pipe or a directory stays as it is, and so does the file at
// new_dos_path. True when replaced.
bool replace_dos_file(const char* new_dos_path, const char* dos_path);

// ---- File locks --------------------------------------------------------------

// Waits until this program holds the lock of the file at dos_path, which
// every program that changes that file takes first, and returns it; a
// program that ends gives its locks up. On a host the lock is on a file of
// its own beside dos_path ("record.lck" for "record.txt"), kept there for
// good; in the browser it is the page's own lock, which other tabs take.
// -1 when the lock can't be had (a folder that can't be written and holds
// no lock file yet): the caller then goes on without it.
int lock_dos_file(const char* dos_path);
// Gives the lock up; nothing for -1.
void unlock_dos_file(int lock);

// ---- Files changed from outside ----------------------------------------------

// Has changed called, in the main flow, when the file at dos_path was
// changed by another copy of the program while this one runs, where the
// host tells (another tab of the page); one file watched at a time, null
// to stop.
void watch_dos_file(const char* dos_path, void (*changed)());
// What a backend calls, in the main flow, once it has put a file changed
// from outside in place.
void announce_dos_file_change(const char* dos_path);

// ---- Steps of a replacement ------------------------------------------------------

// Called after each step a file takes on its way to replace another:
// "locked", "opened" (the new file made), "written" (its content handed
// over, before the flush), "flushed", "replaced" and "unlocking". For
// watching a replacement from outside: a test stops a program there.
void set_dos_file_step_hook(void (*hook)(const char* step));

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
