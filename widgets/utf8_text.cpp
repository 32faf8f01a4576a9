// UTF-8 text: decoding, the font code of each character, and the three text
// operations with the replacement box for what the font lacks.
#include <brimsett/widgets/utf8_text.h>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/widgets/font.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/window.h>

namespace brimsett {

namespace {

// {Unicode character, JIS X 0208 code}, sorted by character.
constexpr uint16_t UNICODE_TO_JIS[][2] = {
#include "unicode_to_jis.inc"
};
constexpr int32_t UNICODE_TO_JIS_COUNT = sizeof UNICODE_TO_JIS / sizeof UNICODE_TO_JIS[0];

bool is_continuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The glyph of the character, or null for the replacement box.
const MonoBitmap* glyph_of(uint32_t character, const Font* font) {
    uint16_t code = glyph_code_of(character);
    return code == 0 ? nullptr : find_glyph(font, code);
}

void box_size(const Font* font, int16_t* width, int16_t* height) {
    const MonoBitmap* space = find_glyph(font, 0x20);
    *width = space != nullptr ? space->width : REPLACEMENT_WIDTH;
    *height = space != nullptr ? space->height : REPLACEMENT_HEIGHT;
}

// The outline of the cell, a pixel in from each side.
void draw_box(DrawContext* dc, int16_t x, int16_t y, int16_t width, int16_t height,
              uint16_t colour) {
    if (width < 3 || height < 3) return;
    int16_t left = add16(x, 1), top = add16(y, 1);
    int16_t inner_width = add16(width, -2), inner_height = add16(height, -2);
    dc_fill_rect(dc, left, top, inner_width, 1, colour);
    dc_fill_rect(dc, left, add16(top, inner_height - 1), inner_width, 1, colour);
    dc_fill_rect(dc, left, top, 1, inner_height, colour);
    dc_fill_rect(dc, add16(left, inner_width - 1), top, 1, inner_height, colour);
}

}  // namespace

// ---- Characters ------------------------------------------------------------------

// A lead byte gives the sequence's length and the smallest value it may
// carry; the continuation bytes must follow, each 10xxxxxx, and the value
// must be neither overlong, nor a surrogate, nor beyond U+10FFFF. Anything
// else is one malformed byte, and decoding goes on at the byte after it.
const char* next_utf8_character(const char* text, uint32_t* character) {
    auto lead = static_cast<uint8_t>(*text);
    int length;
    uint32_t value, least;
    if (lead < 0x80) {
        *character = lead;
        return text + 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        *character = REPLACEMENT_CHARACTER;
        return text + 1;
    }
    for (int i = 1; i < length; ++i) {
        auto byte = static_cast<uint8_t>(text[i]);  // the terminator is no continuation
        if (!is_continuation(byte)) {
            *character = REPLACEMENT_CHARACTER;
            return text + 1;
        }
        value = value << 6 | (byte & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        *character = REPLACEMENT_CHARACTER;
        return text + 1;
    }
    *character = value;
    return text + length;
}

uint16_t glyph_code_of(uint32_t character) {
    if (character < 0x80) return static_cast<uint16_t>(character);
    int32_t low = 0, high = UNICODE_TO_JIS_COUNT;
    while (low < high) {
        int32_t middle = (low + high) / 2;
        if (UNICODE_TO_JIS[middle][0] < character) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low < UNICODE_TO_JIS_COUNT && UNICODE_TO_JIS[low][0] == character)
        return UNICODE_TO_JIS[low][1];
    return 0;
}

// ---- Measuring and drawing -------------------------------------------------------

int16_t utf8_character_width(uint32_t character, const Font* font) {
    if (const MonoBitmap* glyph = glyph_of(character, font)) return glyph->width;
    int16_t width, height;
    box_size(font, &width, &height);
    return width;
}

int16_t utf8_text_width(const char* text, const Font* font, int32_t length) {
    int16_t width = 0;
    for (const char* c = text; *c != '\0' && (length < 0 || c < text + length);) {
        uint32_t character;
        c = next_utf8_character(c, &character);
        width = add16(width, utf8_character_width(character, font));
    }
    return width;
}

int16_t utf8_text_height(const char* text, const Font* font) {
    int16_t height = 0;
    for (const char* c = text; *c != '\0';) {
        uint32_t character;
        c = next_utf8_character(c, &character);
        int16_t this_height, width;
        if (const MonoBitmap* glyph = glyph_of(character, font)) {
            this_height = glyph->height;
        } else {
            box_size(font, &width, &this_height);
        }
        if (this_height > height) height = this_height;
    }
    return height;
}

int16_t draw_utf8_text(DrawContext* dc, int16_t x, int16_t y, const char* text, const Font* font,
                       uint16_t colour) {
    for (const char* c = text; *c != '\0';) {
        uint32_t character;
        c = next_utf8_character(c, &character);
        if (const MonoBitmap* glyph = glyph_of(character, font)) {
            dc_draw_mono(dc, x, y, glyph->width, glyph->height, glyph, 0, 0, colour);
            x = add16(x, glyph->width);
        } else {
            int16_t width, height;
            box_size(font, &width, &height);
            draw_box(dc, x, y, width, height, colour);
            x = add16(x, width);
        }
    }
    return x;
}

}  // namespace brimsett
