#include "game/record.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>

#include <brimsett/gfx/display.h>
#include <brimsett/platform/dos.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/win/window.h>

#include "game/start_state.h"

namespace tarvolin {
using namespace brimsett;

// ---- Module state ----------------------------------------------------------------

// Best first as record_score keeps them; what the file holds is taken in its
// own order.
static int16_t entries[RECORD_PLACES];
static Window* score_labels[RECORD_PLACES];  // score label i shows entries[i]
static Window* the_record_window;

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

// The mark a text editor may put at the start of a UTF-8 file, which is no
// part of the first number.
static void skip_byte_order_mark(std::FILE* file) {
    long start = std::ftell(file);
    if (std::fgetc(file) == 0xEF && std::fgetc(file) == 0xBB && std::fgetc(file) == 0xBF) return;
    std::fseek(file, start, SEEK_SET);
}

void read_record_file(std::FILE* file, int16_t* list) {
    skip_byte_order_mark(file);
    bool reading = true;
    for (int16_t i = 0; i < RECORD_PLACES; ++i) {
        list[i] = 0;
        if (reading) reading = read_entry(file, &list[i]) == 1;
    }
}

static void show_entries() {
    // Every label is set, also those whose value stayed the same.
    for (int16_t i = 0; i < RECORD_PLACES; ++i) {
        char text[8];
        decimal_text(entries[i], text);
        set_label_text(score_labels[i], text);
    }
}

// The list as "record.txt" holds it now; false when there is no file to
// read.
static bool read_record_now(int16_t* list) {
    std::FILE* file = open_dos_file(RECORD_FILE, "r");
    if (file == nullptr) return false;
    read_record_file(file, list);
    std::fclose(file);
    return true;
}

// Another copy saved the record (another tab of the page): its list, as the
// file holds it, in the window at once.
static void show_record_changed() {
    if (!read_record_now(entries)) return;
    show_entries();
}

Window* create_record_window() {
    Window* panel = create_panel(RECORD_PANEL_WIDTH, RECORD_PANEL_HEIGHT);
    the_record_window = create_framed_window("Record", panel);
    if (!read_record_now(entries)) std::fill(entries, entries + RECORD_PLACES, 0);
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
    watch_dos_file(RECORD_FILE, show_record_changed);
    return the_record_window;
}

Window* record_window() {
    return the_record_window;
}

// ---- Entering a score ---------------------------------------------------------------

// Whether score makes the list: it beats the lowest entry. On a list best
// first, the lowest is the tenth.
static bool score_enters(const int16_t* list, int16_t score) {
    return *std::min_element(list, list + RECORD_PLACES) < score;
}

// The list's entries and score, best first, less the lowest: no entry but
// the one pushed past the tenth place is lost, and none comes twice. On a
// list best first, the score goes in below every entry at least as high.
// A list read in another order (a file edited by hand) is put in order
// here, the first time a score enters it.
static void enter_score(int16_t* list, int16_t score) {
    int16_t all[RECORD_PLACES + 1];
    std::copy(list, list + RECORD_PLACES, all);
    all[RECORD_PLACES] = score;
    std::sort(all, all + RECORD_PLACES + 1, std::greater<int16_t>());
    std::copy(all, all + RECORD_PLACES, list);
}

// ---- Writing ---------------------------------------------------------------------

// Writes the list as "record.txt", one "%d\n" line an entry. A file that
// can't be written (a read-only folder, a directory of that name, a full
// disk) must not cost the player the record kept so far, so the new content
// goes to a file of its own, made for this save alone, and replaces the old
// file only when every write, the flush to the disk and the close
// succeeded; otherwise the old file stays as it was, the new one is
// removed, and the game goes on with the list in memory. True when the
// file holds the list.
//
// A record the game could not have opened for writing is never replaced: a
// file its owner made read-only, another user's file, or a link. A link is
// read through at start-up but never written through nor replaced, since
// the file it names may lie anywhere and replacing the link would cut it;
// the game goes on with the list in memory as for any unwritable record.
static bool save_record(const int16_t* list) {
    std::string new_file;
    std::FILE* file = open_replacement_dos_file(RECORD_FILE, "w", &new_file);
    if (file == nullptr) return false;
    bool written = true;
    for (int16_t i = 0; i < RECORD_PLACES; ++i) {
        if (std::fprintf(file, "%d\n", list[i]) < 0) written = false;
    }
    if (!flush_dos_file(file)) written = false;
    if (std::fclose(file) != 0) written = false;
    if (written && replace_dos_file(new_file.c_str(), RECORD_FILE)) return true;
    remove_dos_file(new_file.c_str());
    return false;
}

// ---- Scores ----------------------------------------------------------------------

// Another copy of the game may have entered scores since this one read the
// file, so a save takes the record's lock, which every copy takes to save,
// and enters the score into the list as the file holds it then; the window
// shows the list written. The file is read again only then, so the window
// shows another copy's scores from this copy's next save on. Without a file
// to read (none yet, a directory in its way), or where it can't be
// rewritten, the list in memory takes the score as it always did. A score
// that enters this copy's list but not the file's (another copy's scores
// beat it) writes nothing, and the window shows the file's list.
void record_score(int16_t score) {
    if (!score_enters(entries, score)) return;
    int lock = lock_dos_file(RECORD_FILE);
    int16_t list[RECORD_PLACES];
    if (!read_record_now(list)) std::copy(entries, entries + RECORD_PLACES, list);
    if (!score_enters(list, score)) {
        std::copy(list, list + RECORD_PLACES, entries);
    } else {
        enter_score(list, score);
        if (save_record(list))
            std::copy(list, list + RECORD_PLACES, entries);
        else
            enter_score(entries, score);
    }
    unlock_dos_file(lock);
    show_entries();
}

int16_t record_entry(int16_t place) {
    return entries[place];
}

void reset_record_state() {
    std::fill(std::begin(entries), std::end(entries), int16_t{0});
    std::fill(std::begin(score_labels), std::end(score_labels), nullptr);
    the_record_window = nullptr;
}

}  // namespace tarvolin
