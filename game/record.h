// The record of the ten best final scores: the list in memory, best first,
// the Record window that shows it, and the file "record.txt" that keeps it
// between runs, one decimal number a line.
#pragma once

#include <cstdint>
#include <cstdio>

namespace brimsett {
struct Window;
}  // namespace brimsett

namespace tarvolin {
using namespace brimsett;

constexpr int16_t RECORD_PLACES = 10;
constexpr const char* RECORD_FILE = "record.txt";

// ---- Window ----------------------------------------------------------------------

// Builds the Record window, a framed window titled "Record" around a 100 × 210
// panel with the places 1 to 10 and their scores, reads the list from
// "record.txt" and attaches the window to the root at (400, 10). Once, at
// start-up, after the desktop exists. A missing or unreadable file leaves the
// list at zeros.
Window* create_record_window();
// The window create_record_window built, for showing and hiding it; null
// before.
Window* record_window();

// ---- File ------------------------------------------------------------------------

// Reads the list from an open "record.txt" as create_record_window does,
// past a UTF-8 byte-order mark at its start: one number after another into
// list[0] to list[RECORD_PLACES − 1], each as "%d" reads it (white space of
// any kind before it, an optional sign), held to the 16-bit range. The first read that fails, at the end of the file or at
// text that is no number, leaves that entry and every later one 0; anything
// after the last entry is not read.
void read_record_file(std::FILE* file, int16_t* list);

// ---- Scores ----------------------------------------------------------------------

// Offers a final score to the list, once per game when it ends. A score
// above the lowest entry enters, under the record's lock, into the list as
// "record.txt" holds it then (another copy of the game may have saved since),
// below every entry at least as high; the lowest drops out, the file is
// rewritten whole and the labels show the list written. Any other score
// changes nothing at all.
void record_score(int16_t score);
// Entry place (0 the best, to 9) of the list.
int16_t record_entry(int16_t place);

}  // namespace tarvolin
