// UTF-8 text: decoding, well-formed or not, and drawing and measuring in the
// system font itself, checked against the glyphs that the same characters
// in EUC-JP (or ASCII) draw, with a replacement box for what it lacks.
#include <brimsett/widgets/utf8_text.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/widgets/font.h>

#include "canvas.h"
#include "support/test_main.h"
#include "support/toolkit_fixture.h"

#ifndef BRIMSETT_SYSTEM_FONT
#error "the suite is built with BRIMSETT_SYSTEM_FONT, the path of the system font's file"
#endif

namespace brimsett {
namespace {

struct FontRelease {
    void operator()(Font* font) const { free_font(font); }
};
using FontPtr = std::unique_ptr<Font, FontRelease>;

FontPtr read_font_file(const char* path) {
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return nullptr;
    FontPtr font(read_font(file));
    std::fclose(file);
    return font;
}

// Read once a test: the heap that holds it is emptied before the next.
const Font* the_system_font() {
    static Font* font = nullptr;
    static unsigned long read_in_test = ~0UL;  // no test yet
    if (read_in_test != tests_started()) {
        font = read_font_file(BRIMSETT_SYSTEM_FONT).release();
        read_in_test = tests_started();
    }
    return font;
}

// ---- Decoding ---------------------------------------------------------------------

std::vector<uint32_t> characters_of(const std::string& text) {
    std::vector<uint32_t> found;
    for (const char* c = text.c_str(); *c != '\0';) {
        uint32_t character;
        const char* after = next_utf8_character(c, &character);
        EXPECT_GT(after, c);
        EXPECT_LE(after, text.c_str() + text.size()) << "read past the terminator";
        found.push_back(character);
        c = after;
    }
    return found;
}

struct DecodeCase {
    const char* name;
    std::string text;
    std::vector<uint32_t> characters;
};

class Utf8Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, GivesEachCharacterOrOneReplacementAMalformedByte) {
    EXPECT_EQ(characters_of(GetParam().text), GetParam().characters);
}

constexpr uint32_t R = REPLACEMENT_CHARACTER;

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decoding,
    testing::Values(
        DecodeCase{"Ascii", "Az~", {0x41, 0x7A, 0x7E}},
        DecodeCase{"TwoBytes", "caf\xC3\xA9", {0x63, 0x61, 0x66, 0xE9}},
        DecodeCase{"ThreeBytes", "\xE2\x82\xAC", {0x20AC}},
        DecodeCase{"FourBytes", "\xF0\x9F\x98\x80!", {0x1F600, 0x21}},
        DecodeCase{"StrayContinuation", "\x80" "a", {R, 0x61}},
        DecodeCase{"OverlongTwoBytes", "\xC0\xAF", {R, R}},
        DecodeCase{"OverlongThreeBytes", "\xE0\x80\x80", {R, R, R}},
        DecodeCase{"Surrogate", "\xED\xA0\x80", {R, R, R}},
        DecodeCase{"BeyondTheLastCharacter", "\xF4\x90\x80\x80", {R, R, R, R}},
        DecodeCase{"NoSuchLead", "\xF8" "a", {R, 0x61}},
        DecodeCase{"CutShortByTheNextCharacter", "\xE2\x82" "a", {R, R, 0x61}},
        DecodeCase{"CutShortByTheTerminator", "a\xE2\x82", {0x61, R, R}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// ---- Against the system font ----------------------------------------------------------

constexpr uint8_t PAPER = 100;
constexpr uint8_t INK = 215;

// The canvas as rows of '#' for INK, '.' for PAPER and '?' for any other colour.
std::vector<std::string> picture_of(const Canvas& canvas) {
    return canvas.picture(INK, PAPER);
}

// What draw_text draws of bytes, and draw_utf8_text of text, each on a
// canvas of its own.
std::vector<std::string> drawn_as_bytes(const std::string& bytes, int width) {
    Canvas canvas(width, 16, PAPER);
    draw_text(canvas.dc, 0, 0, bytes.c_str(), the_system_font(), INK);
    return picture_of(canvas);
}
std::vector<std::string> drawn_as_utf8(const std::string& text, int width) {
    Canvas canvas(width, 16, PAPER);
    draw_utf8_text(canvas.dc, 0, 0, text.c_str(), the_system_font(), INK);
    return picture_of(canvas);
}

struct SameGlyphsCase {
    const char* name;
    std::string utf8;
    std::string bytes;  // ASCII or EUC-JP
    int16_t width;
};

class Utf8InTheSystemFont : public testing::TestWithParam<SameGlyphsCase> {
   protected:
    void SetUp() override { ASSERT_NE(the_system_font(), nullptr); }
};

TEST_P(Utf8InTheSystemFont, DrawsAndMeasuresAsTheSameTextInTheFontsOwnCodes) {
    const SameGlyphsCase& c = GetParam();
    EXPECT_EQ(utf8_text_width(c.utf8.c_str(), the_system_font()), c.width);
    EXPECT_EQ(text_width(c.bytes.c_str(), the_system_font()), c.width);
    EXPECT_EQ(utf8_text_height(c.utf8.c_str(), the_system_font()), 16);
    EXPECT_EQ(drawn_as_utf8(c.utf8, c.width + 8), drawn_as_bytes(c.bytes, c.width + 8));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8InTheSystemFont,
    testing::Values(
        SameGlyphsCase{"Ascii", "Brimsett 1.0 {~}\\", "Brimsett 1.0 {~}\\", 17 * 8},
        SameGlyphsCase{"Kanji", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xC6\xFC\xCB\xDC\xB8\xEC",
                       48},
        SameGlyphsCase{"KanaAmongLatin", "a\xE3\x81\x82z", "a\xA4\xA2z", 32},
        SameGlyphsCase{"GreekAndFullWidth", "\xCE\xA9\xEF\xBC\xA1", "\xA6\xB8\xA3\xC1", 32},
        // The wave dash comes as U+301C or, from Windows, as U+FF5E.
        SameGlyphsCase{"WaveDashEitherWay", "\xE3\x80\x9C\xEF\xBD\x9E", "\xA1\xC1\xA1\xC1", 32}),
    [](const testing::TestParamInfo<SameGlyphsCase>& info) {
        return std::string(info.param.name);
    });

// The font has no é and no euro sign: each takes the cell of the space, 8 ×
// 16, drawn as its outline a pixel in.
TEST(Utf8Replacement, ACharacterTheFontLacksIsABoxInTheSpacesCell) {
    ASSERT_NE(the_system_font(), nullptr);
    EXPECT_EQ(utf8_text_width("caf\xC3\xA9", the_system_font()), 32);
    EXPECT_EQ(utf8_text_width("\xE2\x82\xAC", the_system_font()), 8);
    EXPECT_EQ(utf8_text_width("caf\xC3\xA9", the_system_font(), 3), 24);

    std::vector<std::string> picture = drawn_as_utf8("caf\xC3\xA9", 40);
    std::vector<std::string> letters = drawn_as_bytes("caf", 40);
    std::vector<std::string> box = {"........", ".######.", ".#....#.", ".#....#.", ".#....#.",
                                    ".#....#.", ".#....#.", ".#....#.", ".#....#.", ".#....#.",
                                    ".#....#.", ".#....#.", ".#....#.", ".#....#.", ".######.",
                                    "........"};
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(picture[row].substr(0, 24), letters[row].substr(0, 24)) << "row " << row;
        EXPECT_EQ(picture[row].substr(24, 8), box[row]) << "row " << row;
        EXPECT_EQ(picture[row].substr(32), "........") << "row " << row;
    }
    // A malformed byte shows the same box, one a byte.
    EXPECT_EQ(drawn_as_utf8("\xC3" "caf", 40), drawn_as_utf8("\xE2\x82\xAC" "caf", 40));
}

TEST(Utf8Replacement, AFontWithoutASpaceGivesTheBoxTheNarrowCell) {
    write_file("tiny.bdf",
               "FONTBOUNDINGBOX 4 4 0 0\nENCODING 65\nBITMAP\nF\nF\nF\nF\nENDFONT\n");
    FontPtr font = read_font_file("tiny.bdf");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(utf8_text_width("A\xE2\x82\xAC", font.get()), 4 + REPLACEMENT_WIDTH);
    EXPECT_EQ(utf8_text_height("A", font.get()), 4);
    EXPECT_EQ(utf8_text_height("A\xE2\x82\xAC", font.get()), REPLACEMENT_HEIGHT);
    EXPECT_EQ(utf8_text_height("", font.get()), 0);
    Canvas canvas(20, 16, PAPER);
    EXPECT_EQ(draw_utf8_text(canvas.dc, 2, 0, "\xE2\x82\xAC" "A", font.get(), INK), 14);
}

}  // namespace
}  // namespace brimsett
