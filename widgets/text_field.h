// Program API.
// The text field: one line of text the user types, in UTF-8, shown in the
// system font on white inside a sunken frame (the "simple" border set's
// pressed look). A press on it gives it the keyboard focus and puts the
// caret at the character boundary nearest the pointer; while it has the
// focus it shows the caret, a line one pixel wide before the character it
// stands at, and takes these keys:
//   - a printable character (20h to 7Eh) goes in at the caret;
//   - Backspace takes out the character before the caret, Delete the one
//     after it;
//   - Left and Right move the caret by one character, Home and End to the
//     start and the end;
//   - Enter posts MSG_COMMAND to the field's own chain (behind the input
//     received so far), where the program adds its handler.
// Every other key is left to the others (Tab moves the focus on; Up and Down
// are the main loop's). Text wider than the field scrolls so that the caret
// stays in sight, and is clipped to the inside of the frame.
#pragma once

#include <cstdint>

#include <brimsett/win/window.h>

namespace brimsett {

// The longest text a field holds, in bytes; typing beyond it does nothing.
constexpr uint16_t TEXT_FIELD_MAX_BYTES = 255;

// A field of that width, as high as the system font's text with a pixel
// above and below inside the frame, holding a copy of text (cut at the last
// whole character within TEXT_FIELD_MAX_BYTES) with the caret at its end. At
// (0, 0), attached to nothing, its handler at priority 0.
Window* create_text_field(int16_t width, const char* text);
// The field's text, UTF-8: valid until the field's text next changes.
const char* text_field_text(Window* field);
// Replaces the text with a copy of text (cut as at creation), puts the caret
// at its end and repaints the field. No MSG_COMMAND.
void set_text_field_text(Window* field, const char* text);
// The caret's place: the number of bytes of the text before it.
uint16_t text_field_caret(Window* field);

void text_field_handler(void* data, uint16_t code, void* param);

}  // namespace brimsett
