#include "game/record.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include <brimsett/gfx/display.h>
#include <brimsett/platform/dos.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/win/window.h>

namespace tarvolin {
using namespace brimsett;

// ---- Module state ----------------------------------------------------------------

// Best first as record_score keeps them; what the file holds is taken in its
// own order.
static int16_t entries[RECORD_PLACES];
static Window* score_labels[RECORD_PLACES];  // score label i shows entries[i]
static Window* the_record_window;

// The new content is written here first and renamed over RECORD_FILE only
// once it is complete. Neither name holds a backslash, so each is the same
// path on every host.
constexpr const char* RECORD_NEW_FILE = "record.new";

constexpr int16_t RECORD_PANEL_WIDTH = 100;
constexpr int16_t RECORD_PANEL_HEIGHT = 210;
constexpr int16_t RECORD_WINDOW_X = 400;  // on the screen
constexpr int16_t RECORD_WINDOW_Y = 10;

// ---- Reading ---------------------------------------------------------------------

// Reads one decimal integer as "%d" does: white space of any kind first (so
// either line end, blank lines and extra spaces pass), an optional sign, then
// digits up to the first other byte, which stays unread. 1 when digits came;
// 0 at the end of the file or at text that is no number, and then the caller
// reads no further.
//
// Unlike "%d", whose result is undefined for a number beyond int, a number
// outside -32768 to 32767 is held at the nearer end of that range: the entry
// keeps its sign, and a huge number in the file stays at the top of the list.
static int16_t read_entry(std::FILE* file, int16_t* entry) {
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c)) c = std::fgetc(file);
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = std::fgetc(file);
    }
    if (c == EOF || !std::isdigit(c)) return 0;
    int32_t value = 0;  // magnitude, held at 32768 so it never overflows
    while (c != EOF && std::isdigit(c)) {
        value = value * 10 + (c - '0');
        if (value > 32768) value = 32768;
        c = std::fgetc(file);
    }
    if (c != EOF) std::ungetc(c, file);
    if (negative) value = -value;
    if (value > 32767) value = 32767;
    *entry = static_cast<int16_t>(value);
    return 1;
}

static void decimal_text(int16_t value, char (&text)[8]) {
    std::snprintf(text, sizeof text, "%d", value);
}

void read_record_file(std::FILE* file, int16_t* list) {
    bool reading = true;
    for (int16_t i = 0; i < RECORD_PLACES; ++i) {
        list[i] = 0;
        if (reading) reading = read_entry(file, &list[i]) == 1;
    }
}

Window* create_record_window() {
    Window* panel = create_panel(RECORD_PANEL_WIDTH, RECORD_PANEL_HEIGHT);
    the_record_window = create_framed_window("Record", panel);
    for (int16_t& entry : entries) entry = 0;
    if (std::FILE* file = open_dos_file(RECORD_FILE, "r")) {
        read_record_file(file, entries);
        std::fclose(file);
    }
    for (int16_t i = 0; i < RECORD_PLACES; ++i) {
        char text[8];
        decimal_text(static_cast<int16_t>(i + 1), text);
        place_child(create_label(text, system_font(), BLACK_INDEX), panel, 10,
                    static_cast<int16_t>(20 * i + 5));
        decimal_text(entries[i], text);
        score_labels[i] = create_label(text, system_font(), BLACK_INDEX);
        place_child(score_labels[i], panel, 30, static_cast<int16_t>(20 * i + 5));
    }
    place_child(the_record_window, root_window(), RECORD_WINDOW_X, RECORD_WINDOW_Y);
    return the_record_window;
}

Window* record_window() {
    return the_record_window;
}

// ---- Writing ---------------------------------------------------------------------

// Writes the list as "record.txt", one "%d\n" line an entry. A file that
// can't be written (a read-only folder, a directory of that name, a full
// disk) must not cost the player the record kept so far, so the new content
// goes to a file of its own and replaces the old file only when every write
// and the close succeeded; otherwise the old file stays as it was, the new
// one is removed, and the game goes on with the list in memory. Whatever
// stands under the new file's name is taken away first: a leftover, or a
// link that the file would not be written through.
//
// A record the game could not have opened for writing is never replaced: a
// file its owner made read-only, another user's file, or a link. A link is
// read through at start-up but never written through nor replaced, since
// the file it names may lie anywhere and replacing the link would cut it;
// the game goes on with the list in memory as for any unwritable record.
static void save_record() {
    std::remove(RECORD_NEW_FILE);
    std::FILE* file = open_dos_file(RECORD_NEW_FILE, "w");
    if (file == nullptr) return;
    bool written = true;
    for (int16_t entry : entries) {
        if (std::fprintf(file, "%d\n", entry) < 0) written = false;
    }
    if (std::fclose(file) != 0) written = false;
    if (!written || !replace_dos_file(RECORD_NEW_FILE, RECORD_FILE)) std::remove(RECORD_NEW_FILE);
}

// ---- Scores ----------------------------------------------------------------------

void record_score(int16_t score) {
    if (entries[RECORD_PLACES - 1] >= score) return;
    entries[RECORD_PLACES - 1] = score;
    // On a list in non-increasing order this moves the score up past every
    // smaller entry and stops below the entries equal to it.
    for (int16_t i = RECORD_PLACES - 1; i >= 1; --i) {
        if (entries[i - 1] < score) {
            entries[i] = entries[i - 1];
            entries[i - 1] = score;
        }
    }
    // Every label is set, also those whose value stayed the same.
    for (int16_t i = 0; i < RECORD_PLACES; ++i) {
        char text[8];
        decimal_text(entries[i], text);
        set_label_text(score_labels[i], text);
    }
    save_record();
}

int16_t record_entry(int16_t place) {
    return entries[place];
}

}  // namespace tarvolin
