// Fuzzes read_font with whatever bytes a font file might hold, then walks the
// same bytes as a string through the three text operations of the font it
// gave, if it gave one. Every glyph of a font that comes back must be a mask
// that can be drawn; a refused file must leave nothing behind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/machine.h>
#include <brimsett/widgets/font.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/rect_list.h>

using namespace brimsett;

// The readers run on the test double's machine.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    install_machine(fake_machine());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (file == nullptr) return 0;
    Font* font = read_font(file);
    std::fclose(file);

    // The text operations take a font; a refused file gives none to walk.
    if (font == nullptr) return 0;
    for (int16_t bucket = 0; bucket < FONT_BUCKETS; ++bucket) {
        for (const GlyphEntry* entry = font->buckets[bucket]; entry != nullptr;
             entry = entry->next) {
            const MonoBitmap* glyph = entry->glyph;
            if (entry->code % FONT_BUCKETS != bucket) __builtin_trap();
            if (glyph->width <= 0 || glyph->height <= 0) __builtin_trap();
            int32_t bytes = (int32_t{glyph->width} * glyph->height + 7) / 8;
            unsigned ink = 0;
            for (int32_t i = 0; i < bytes; ++i) ink += glyph->bits[i];
            (void)ink;
        }
    }

    // The bytes as a string in a block of exactly its length and terminator,
    // so that a walk past the terminator is caught; a zero byte inside ends it
    // early, as in any string.
    std::vector<char> text(size + 1);
    std::memcpy(text.data(), data, size);
    text[size] = '\0';
    Bitmap* canvas = create_bitmap(64, 32);
    DrawContext* dc = create_draw_context(canvas, create_rect(0, 0, 64, 32), 0, 0);
    int16_t width = text_width(text.data(), font);
    int16_t height = text_height(text.data(), font);
    int16_t end = draw_text(dc, 2, 3, text.data(), font, 215);
    if (static_cast<int16_t>(2 + width) != end || height < 0) __builtin_trap();
    end_draw(dc);
    free_bitmap(canvas);
    free_font(font);
    return 0;
}
