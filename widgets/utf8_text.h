// Program API.
// Text in UTF-8, drawn and measured with the same fonts as the toolkit's
// byte strings (font.h), which stay as they are for EUC-JP text.
//
// Each character is looked for in the font under the code that EUC-JP text
// would give it: U+0001 to U+007F under its own value, and the characters of
// JIS X 0208 (kana, kanji, full-width forms, Greek, Cyrillic, symbols) under
// their JIS code, so the system font draws Japanese from UTF-8 as it does
// from EUC-JP. A character the font lacks, and each byte that does not
// begin a well-formed UTF-8 sequence (a stray continuation byte, an overlong
// or cut-short sequence, a surrogate, beyond U+10FFFF), is drawn as the
// replacement box: the outline of a cell, so that what can't be shown is
// seen to be missing rather than silently left out.
#pragma once

#include <cstdint>

namespace brimsett {

struct DrawContext;
struct Font;

// ---- Characters ------------------------------------------------------------------

// What stands for a byte that begins no well-formed sequence.
constexpr uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Decodes the character that text points at, which must not be the
// terminator, into *character and returns the text after it. Reads no byte
// past the terminator: a sequence cut short by it is one malformed byte.
const char* next_utf8_character(const char* text, uint32_t* character);
// The code the font holds the character's glyph under, or 0 when no code
// stands for it (the character then always shows the replacement box).
uint16_t glyph_code_of(uint32_t character);

// ---- Measuring and drawing -------------------------------------------------------

// The replacement box takes the cell of the font's space (20h); a font
// without one gives it the system font's narrow cell.
constexpr int16_t REPLACEMENT_WIDTH = 8;
constexpr int16_t REPLACEMENT_HEIGHT = 16;

// The advance of one character: its glyph's width, or the replacement box's.
int16_t utf8_character_width(uint32_t character, const Font* font);
// Sum of the characters' advances over the first length bytes of text (all
// of it when length is negative), 16-bit as text_width is.
int16_t utf8_text_width(const char* text, const Font* font, int32_t length = -1);
// Largest height among the characters' glyphs and boxes; 0 for "".
int16_t utf8_text_height(const char* text, const Font* font);
// Draws each character's ink in colour, or its replacement box, the first
// cell's top-left corner at (x, y) in the context's coordinates; background
// pixels are left as they were. Returns the x after the last character.
int16_t draw_utf8_text(DrawContext* dc, int16_t x, int16_t y, const char* text, const Font* font,
                       uint16_t colour);

}  // namespace brimsett
