// Program API.
// The bitmap font read from a BDF file, the byte encoding of strings, and the
// three text operations: measure the width, measure the height, draw.
#pragma once

#include <cstdint>
#include <cstdio>

namespace brimsett {

struct DrawContext;
struct MonoBitmap;

// ---- Fonts --------------------------------------------------------------------

constexpr int16_t FONT_BUCKETS = 100;

// The file of the system font, relative to the current directory.
constexpr const char* SYSTEM_FONT_FILE = "brimsett.dat\\system.bdf";

struct GlyphEntry {
    uint16_t code;      // character code, the file's ENCODING value
    MonoBitmap* glyph;  // the cell: width is the advance, height the glyph's height
    GlyphEntry* next;   // next entry of the same bucket
};

// Glyphs hashed by code: bucket code mod FONT_BUCKETS, the code taken unsigned.
// Within a bucket the entry read last comes first, so a code defined twice is
// found with its last definition.
struct Font {
    GlyphEntry* buckets[FONT_BUCKETS];
};

// ---- Loading ------------------------------------------------------------------

// The font of a BDF file, read on the first request for that path text and
// returned again for every later request of the same text, compared byte by
// byte. The cache keeps the caller's pointer: pass text that lives as long as
// the program, such as a string constant.
//
// Null when the font can't be had: the file can't be opened, or read_font
// refuses it. Nothing is cached then, so a later request tries the file again.
Font* load_font(const char* path);
// load_font (SYSTEM_FONT_FILE). Start-up calls it first and refuses to run on
// null; afterwards every caller gets the same font.
Font* system_font();

// Reads one font from an open file, from its current position to "ENDFONT".
// Null, with nothing left allocated, when the file ends before "ENDFONT" or a
// "BITMAP" comes while the cell is empty or larger than a glyph can hold. A
// glyph whose code lies outside 16 bits (other than -1, the unencoded mark),
// or that comes before any "ENCODING", is read and left out of the font.
Font* read_font(std::FILE* file);
// Releases a font from read_font with all its glyphs. The fonts of load_font
// live as long as the program and are never released.
void free_font(Font* font);

// ---- Glyphs and codes -----------------------------------------------------------

// The glyph of code, or null when the font has none.
MonoBitmap* find_glyph(const Font* font, uint16_t code);
// The code of a two-byte character: (first AND 7Fh) × 256 + (second AND 7Fh),
// so EUC-JP bytes give the JIS X 0208 code (B0h A1h is 3021h).
uint16_t double_byte_code(uint8_t first, uint8_t second);

// ---- Text -----------------------------------------------------------------------

// Strings end at their first zero byte. A byte 01h to 7Fh is one character; a
// byte of 80h or more starts a two-byte character. A character without a
// glyph is neither drawn nor measured.

// Sum of the glyphs' widths, 16-bit.
int16_t text_width(const char* text, const Font* font);
// Largest glyph height of the string, 0 when no character has a glyph.
int16_t text_height(const char* text, const Font* font);
// Draws the ink of each glyph in colour, the first cell's top-left corner at
// (x, y) in the context's coordinates, each next cell right after the last;
// background pixels are left as they were. Returns the x just after the last
// glyph drawn.
int16_t draw_text(DrawContext* dc, int16_t x, int16_t y, const char* text, const Font* font,
                  uint16_t colour);

}  // namespace brimsett
