#include <brimsett/widgets/font.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include <brimsett/base/memory.h>
#include <brimsett/gfx/bitmap.h>
#include <brimsett/platform/dos.h>
#include <brimsett/widgets/resources.h>
#include <brimsett/widgets/start_state.h>
#include <brimsett/win/draw_context.h>

namespace brimsett {

// ---- Reading words ----------------------------------------------------------------

// A word is held in a buffer of this many bytes, terminator included.
static constexpr int16_t WORD_BUFFER_SIZE = 100;

// The largest cell a glyph may have, in pixels: its bit numbers and its byte
// count, (width × height + 7) / 8, must stay within 16 bits, and each side is
// a 16-bit signed size.
static constexpr int32_t MAX_GLYPH_PIXELS = 65528;
static constexpr int32_t MAX_GLYPH_SIDE = INT16_MAX;

// ENCODING -1 marks an unencoded glyph; its low 16 bits make it FFFFh, a code
// no string produces. Any other value outside 0 to 65535 names no character
// this system can show, and its low 16 bits would put the glyph in the place
// of another character's, so such a glyph is read and dropped. So is a glyph
// that comes before any ENCODING: it has no code at all.
static constexpr int32_t UNENCODED = -1;
static constexpr int32_t NO_CODE = INT32_MIN;

static bool is_glyph_code(int32_t code) {
    return code >= UNENCODED && code <= 0xFFFF;
}

struct Word {
    char text[WORD_BUFFER_SIZE];  // the word's first length characters, then a zero byte
    int16_t length;
};

static bool is_white(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The file read in blocks, a character at a time: one call into the C
// library a block rather than one a character.
struct FontReader {
    std::FILE* file;
    unsigned char block[4096];
    std::size_t at = 0, end = 0;  // the block's unread characters are [at, end)
};

static int next_character(FontReader* reader) {
    if (reader->at == reader->end) {
        reader->end = std::fread(reader->block, 1, sizeof reader->block, reader->file);
        reader->at = 0;
        if (reader->end == 0) return EOF;
    }
    return reader->block[reader->at++];
}

// Skips white space and reads the following run of other characters. A run
// longer than the buffer is still one word, of which the first
// WORD_BUFFER_SIZE − 1 characters are kept; no keyword is that long, and a row
// word that long holds more digits than any cell reads. False at the end of the
// file, when no word is left.
static bool read_word(FontReader* reader, Word* word) {
    int c = next_character(reader);
    while (c != EOF && is_white(c)) c = next_character(reader);
    if (c == EOF) return false;
    word->length = 0;
    for (; c != EOF && !is_white(c); c = next_character(reader)) {
        if (word->length < WORD_BUFFER_SIZE - 1) word->text[word->length++] = static_cast<char>(c);
    }
    word->text[word->length] = '\0';
    return true;
}

static bool is_keyword(const Word& word, const char* keyword) {
    auto length = static_cast<int16_t>(std::strlen(keyword));
    return word.length == length && std::memcmp(word.text, keyword, length) == 0;
}

// The decimal integer the word begins with, an optional sign and then digits,
// into *value; saturated far beyond any cell size, so that a long run of
// digits can't overflow. A word that doesn't begin with a number leaves *value
// as it was.
static void parse_number(const Word& word, int32_t* value) {
    constexpr int32_t LIMIT = 100000000;
    int16_t at = 0;
    bool negative = false;
    if (at < word.length && (word.text[at] == '-' || word.text[at] == '+')) {
        negative = word.text[at] == '-';
        at++;
    }
    if (at >= word.length || word.text[at] < '0' || word.text[at] > '9') return;
    int32_t magnitude = 0;
    for (; at < word.length && word.text[at] >= '0' && word.text[at] <= '9'; at++) {
        magnitude = magnitude * 10 + (word.text[at] - '0');
        if (magnitude > LIMIT) magnitude = LIMIT;
    }
    *value = negative ? -magnitude : magnitude;
}

// Reads the next word as a number. False at the end of the file.
static bool read_number(FontReader* reader, int32_t* value) {
    Word word;
    if (!read_word(reader, &word)) return false;
    parse_number(word, value);
    return true;
}

// The value of a hex digit; any other character, and the missing characters
// past a word's end, count as 0 (no ink).
static int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// ---- Building the table -------------------------------------------------------------

static Font* new_font() {
    auto* font = new (xalloc(sizeof(Font))) Font;
    for (GlyphEntry*& head : font->buckets) head = nullptr;
    return font;
}

static int16_t bucket_of(uint16_t code) {
    return static_cast<int16_t>(code % FONT_BUCKETS);
}

static void insert_glyph(Font* font, uint16_t code, MonoBitmap* glyph) {
    GlyphEntry*& head = font->buckets[bucket_of(code)];
    head = new (xalloc(sizeof(GlyphEntry))) GlyphEntry{code, glyph, head};
}

void free_font(Font* font) {
    for (GlyphEntry* entry : font->buckets) {
        while (entry != nullptr) {
            GlyphEntry* next = entry->next;
            free_mono_bitmap(entry->glyph);
            heap_release(entry);
            entry = next;
        }
    }
    heap_release(font);
}

// Reads the cell height row words of one glyph into a new mask. Row r's word
// gives column c as bit 3 − (c mod 4) of its digit c / 4, the leftmost bit
// being column 0; digits beyond the cell's width (BDF pads rows to whole
// bytes) are not read. Null, with nothing allocated, when the file ends first.
static MonoBitmap* read_glyph_rows(FontReader* reader, int16_t width, int16_t height) {
    MonoBitmap* glyph = create_mono_bitmap(width, height);
    std::memset(glyph->bits, 0, (std::size_t(width) * std::size_t(height) + 7) / 8);
    Word row;
    uint32_t n = 0;  // the bit number of the row's first pixel
    for (int16_t r = 0; r < height; r++, n += static_cast<uint32_t>(width)) {
        if (!read_word(reader, &row)) {
            free_mono_bitmap(glyph);
            return nullptr;
        }
        // Four columns a digit; the last digit's bits beyond the width are cut.
        for (int16_t c = 0; c < width && c / 4 < row.length; c = static_cast<int16_t>(c + 4)) {
            unsigned columns = static_cast<unsigned>(std::min<int16_t>(4, width - c));
            unsigned ink = static_cast<unsigned>(hex_value(row.text[c / 4])) >> (4 - columns);
            if (ink == 0) continue;
            // The columns' bits as the top of a 16-bit window from their first bit's byte.
            uint32_t first = n + static_cast<uint32_t>(c);
            unsigned window = ink << (16 - columns - first % 8);
            glyph->bits[first / 8] |= static_cast<uint8_t>(window >> 8);
            if ((window & 0xFF) != 0) glyph->bits[first / 8 + 1] |= static_cast<uint8_t>(window);
        }
    }
    return glyph;
}

// The subset of BDF understood: "FONTBOUNDINGBOX" width height (the cell of
// the glyphs that follow; its two offsets are skipped as ordinary words),
// "ENCODING" code (the code of the glyphs that follow), "BITMAP" and its cell
// height row words (one glyph of the current cell and code), and "ENDFONT".
// Every other word is skipped, wherever it stands: a keyword inside a comment
// or a property value counts as that keyword all the same.
Font* read_font(std::FILE* file) {
    FontReader reader{file, {}, 0, 0};
    Font* font = new_font();
    // Until the file sets them, the cell is empty, which no glyph may have,
    // and there is no code.
    int32_t cell_width = 0;
    int32_t cell_height = 0;
    int32_t code = NO_CODE;
    Word word;
    while (read_word(&reader, &word)) {
        if (is_keyword(word, "ENDFONT")) return font;
        if (is_keyword(word, "FONTBOUNDINGBOX")) {
            if (!read_number(&reader, &cell_width) || !read_number(&reader, &cell_height)) break;
        } else if (is_keyword(word, "ENCODING")) {
            if (!read_number(&reader, &code)) break;
        } else if (is_keyword(word, "BITMAP")) {
            if (cell_width < 1 || cell_height < 1 || cell_width > MAX_GLYPH_SIDE ||
                cell_height > MAX_GLYPH_SIDE || cell_width * cell_height > MAX_GLYPH_PIXELS)
                break;
            MonoBitmap* glyph = read_glyph_rows(&reader, static_cast<int16_t>(cell_width),
                                                static_cast<int16_t>(cell_height));
            if (glyph == nullptr) break;
            if (is_glyph_code(code)) {
                insert_glyph(font, static_cast<uint16_t>(code), glyph);
            } else {
                free_mono_bitmap(glyph);
            }
        }
    }
    // The file ended before "ENDFONT", or held a glyph it can't describe: a
    // font cut short would show gaps nobody could explain, so none is given.
    free_font(font);
    return nullptr;
}

// ---- The cache ----------------------------------------------------------------------

struct FontEntry {
    const char* path;  // the caller's text, not a copy
    Font* font;
    FontEntry* next;
};

static FontEntry* first_entry = nullptr;
static FontEntry* last_entry = nullptr;

Font* load_font(const char* path) {
    for (FontEntry* entry = first_entry; entry != nullptr; entry = entry->next) {
        if (std::strcmp(entry->path, path) == 0) return entry->font;
    }
    std::FILE* file = open_dos_file(resource_path(path).c_str(), "rt");
    if (file == nullptr) return nullptr;
    Font* font = read_font(file);
    std::fclose(file);
    if (font == nullptr) return nullptr;

    auto* entry = new (xalloc(sizeof(FontEntry))) FontEntry{path, font, nullptr};
    if (last_entry == nullptr) {
        first_entry = entry;
    } else {
        last_entry->next = entry;
    }
    last_entry = entry;
    return font;
}

Font* system_font() {
    return load_font(SYSTEM_FONT_FILE);
}

// ---- Glyphs and codes -----------------------------------------------------------------

MonoBitmap* find_glyph(const Font* font, uint16_t code) {
    for (GlyphEntry* entry = font->buckets[bucket_of(code)]; entry != nullptr;
         entry = entry->next) {
        if (entry->code == code) return entry->glyph;
    }
    return nullptr;
}

uint16_t double_byte_code(uint8_t first, uint8_t second) {
    return static_cast<uint16_t>((first & 0x7F) * 256 + (second & 0x7F));
}

// Takes the code of the character at *at and moves *at past it. False at the
// terminating zero. A first byte of 80h or more right before the terminator is
// a two-byte character cut short: it ends the walk there, showing nothing,
// rather than reading past the terminator.
static bool next_code(const unsigned char** at, uint16_t* code) {
    unsigned char first = (*at)[0];
    if (first == 0) return false;
    if (first < 0x80) {
        *code = first;
        *at += 1;
        return true;
    }
    unsigned char second = (*at)[1];
    if (second == 0) return false;
    *code = double_byte_code(first, second);
    *at += 2;
    return true;
}

static const unsigned char* bytes_of(const char* text) {
    return reinterpret_cast<const unsigned char*>(text);
}

// ---- Text ---------------------------------------------------------------------------

int16_t text_width(const char* text, const Font* font) {
    int16_t width = 0;
    const unsigned char* at = bytes_of(text);
    uint16_t code;
    while (next_code(&at, &code)) {
        MonoBitmap* glyph = find_glyph(font, code);
        if (glyph != nullptr) width = static_cast<int16_t>(width + glyph->width);
    }
    return width;
}

int16_t text_height(const char* text, const Font* font) {
    int16_t height = 0;
    const unsigned char* at = bytes_of(text);
    uint16_t code;
    while (next_code(&at, &code)) {
        MonoBitmap* glyph = find_glyph(font, code);
        if (glyph != nullptr && glyph->height > height) height = glyph->height;
    }
    return height;
}

int16_t draw_text(DrawContext* dc, int16_t x, int16_t y, const char* text, const Font* font,
                  uint16_t colour) {
    const unsigned char* at = bytes_of(text);
    uint16_t code;
    while (next_code(&at, &code)) {
        MonoBitmap* glyph = find_glyph(font, code);
        if (glyph == nullptr) continue;
        dc_draw_mono(dc, x, y, glyph->width, glyph->height, glyph, 0, 0, colour);
        x = static_cast<int16_t>(x + glyph->width);
    }
    return x;
}

void reset_font_state() {
    first_entry = last_entry = nullptr;
}

}  // namespace brimsett
