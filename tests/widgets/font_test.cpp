/*
 * Checks the reading of BDF text into fonts, the cache behind load_font, the measuring of one- and
 * two-byte text and the drawing of glyphs. Most tests build a font file from bounding_box and
 * glyph, pass it through parse and compare a glyph with rows of '#' and '.' from picture_of. The
 * order of the pieces matters: a cell size holds until the next FONTBOUNDINGBOX, and a code until
 * the next ENCODING. Fonts from parse are owned by a FontPtr, while those from load_font are plain
 * pointers that the tests do not free.
 */
#include <brimsett/widgets/font.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/rect_list.h>

#include "canvas.h"
#include "support/toolkit_fixture.h"

namespace brimsett {

namespace {

// Lets a unique_ptr give a font back through free_font instead of delete. A unique_ptr holding
// null does not call its deleter, so a refused font never gets as far as free_font.
struct FontRelease {
    void operator()(Font* font) const { free_font(font); }
};
using FontPtr = std::unique_ptr<Font, FontRelease>;

// Reads text as a font file through read_font.
FontPtr parse(const std::string& text) {
    // Each call writes over the same file, so the text lasts until the next parse. The font is
    // whole by the time parse returns and does not need the file any more.
    write_file("parse.bdf", text);
    std::FILE* file = std::fopen("parse.bdf", "r");
    FontPtr font(read_font(file));
    // Closing stays with this function, whether read_font gave a font or null.
    std::fclose(file);
    return font;
}

// One glyph: its code, then "BITMAP" and the row words.
std::string glyph(int code, const std::vector<std::string>& rows) {
    // The SWIDTH, DWIDTH and BBX values stay the same whatever the rows. The tests get other sizes
    // by changing the bounding box alone: after bounding_box(4, 1) a glyph is 4 × 1 although its
    // BBX says 8 16.
    std::string text = "STARTCHAR g\nENCODING " + std::to_string(code) +
                       "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 16 0 -2\nBITMAP\n";
    // Callers give one word for each row of the cell in force. The list isn't checked against the
    // height, and an empty one puts ENDCHAR straight after BITMAP.
    for (const std::string& row : rows) text += row + "\n";
    return text + "ENDCHAR\n";
}

std::string bounding_box(int width, int height) {
    return "FONTBOUNDINGBOX " + std::to_string(width) + " " + std::to_string(height) + " 0 -2\n";
}

// Rows of a glyph as '#' for ink and '.' for background.
std::vector<std::string> picture_of(const MonoBitmap* mono) {
    // The mask must not be null, so tests that aren't sure of a glyph assert on find_glyph first.
    std::vector<std::string> rows;
    for (int y = 0; y < mono->height; y++) {
        std::string row;
        for (int x = 0; x < mono->width; x++) {
            // The bits form one stream with no padding between rows, highest bit of each byte
            // first. In a mask 7 wide, row 1 starts at n = 7, the lowest bit of byte 0, and its
            // second pixel is n = 8, the highest bit of byte 1.
            int n = y * mono->width + x;
            row += (mono->bits[n / 8] >> (7 - n % 8)) & 1 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// A string in a heap block of exactly its bytes and terminator, so that a walk
// past the terminator is caught.
struct ExactText {
    // A std::string may have spare room behind its text, or keep short text inside itself, where a
    // read too far can go unnoticed. This block ends right after the terminator, so a memory
    // checker can see such a read.
    std::unique_ptr<char[]> bytes;
    explicit ExactText(const std::string& text) : bytes(new char[text.size() + 1]) {
        std::memcpy(bytes.get(), text.c_str(), text.size() + 1);
    }
    const char* c_str() const { return bytes.get(); }
};

// ---- Reading ------------------------------------------------------------------

TEST(FontReading, EightBySixteenLetterA) {
    // Row r is r × 11h, so every row differs and its bits can be checked.
    std::vector<std::string> rows;
    std::vector<std::string> expected;
    for (int r = 0; r < 16; r++) {
        // Two digits and the terminator: the largest value, 15 × 11h, is FFh.
        char word[3];
        std::snprintf(word, sizeof word, "%02X", r * 0x11);
        rows.push_back(word);
        std::string ink;
        // The expected row is worked out from the number and not from its digits, highest bit at
        // the left: row 5 is 55h, which gives ".#.#.#.#".
        for (int c = 0; c < 8; c++) ink += ((r * 0x11) >> (7 - c)) & 1 ? '#' : '.';
        expected.push_back(ink);
    }
    FontPtr font = parse("STARTFONT 2.1\n" + bounding_box(8, 16) + glyph(65, rows) + "ENDFONT\n");
    ASSERT_NE(font, nullptr);
    MonoBitmap* a = find_glyph(font.get(), 0x41);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 8);
    EXPECT_EQ(a->height, 16);
    EXPECT_EQ(picture_of(a), expected);
    EXPECT_EQ(text_width("AAA", font.get()), 24);
    EXPECT_EQ(text_height("AAA", font.get()), 16);
    EXPECT_EQ(find_glyph(font.get(), 0x42), nullptr);
}

// One row of a glyph: the word in the file, the width of the cell it is read into, and the picture
// it must give.
struct RowCase {
    // Becomes part of the test's name, for which GoogleTest takes letters and digits but no
    // spaces, and which must differ from case to case.
    const char* name;
    int cell_width;
    std::string word;
    const char* ink;
};

class FontRowWord : public testing::TestWithParam<RowCase> {};

// The cell is one row high, so the whole picture is the row under test. That the font isn't null
// also shows that ENDFONT was still found after the word, even after the one of 150 digits.
TEST_P(FontRowWord, SetsTheColumnsOfItsDigits) {
    const RowCase& row = GetParam();
    FontPtr font = parse(bounding_box(row.cell_width, 1) + glyph(65, {row.word}) + "ENDFONT\n");
    ASSERT_NE(font, nullptr);
    MonoBitmap* g = find_glyph(font.get(), 65);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(picture_of(g), std::vector<std::string>{row.ink});
}

// Each digit fills four columns from the left, highest bit first, and the cell's width cuts off
// the rest. "FC" in six columns gives 1111 and the upper two bits of C, 11, so all six are ink.
// "G1" gives four blank columns for the G and then 0001, so a bad digit still takes up its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontRowWord,
    testing::Values(RowCase{"A5", 8, "A5", "#.#..#.#"},
                    RowCase{"LowerCaseDigits", 8, "a5", "#.#..#.#"},
                    RowCase{"F0InFourColumns", 4, "F0", "####"},
                    RowCase{"DigitsBeyondTheCellAreNotRead", 4, "0F", "...."},
                    RowCase{"PartOfADigit", 6, "FC", "######"},
                    RowCase{"ThreeDigitRow", 12, "F0F", "####....####"},
                    RowCase{"TooFewDigitsLeaveTheRestBlank", 8, "8", "#......."},
                    RowCase{"NonHexDigitIsBlank", 8, "G1", ".......#"},
                    RowCase{"WordLongerThanTheBuffer", 8, std::string(150, 'F'), "########"}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// Rows of a cell whose width is no whole number of bytes start inside a
// byte of the mask's stream, and their digits' bits straddle two bytes.
TEST(FontReading, RowsOfAnOddWidthFollowOneAnotherInTheStream) {
    // The rows start at bits 0, 7, 14 and 21 of the stream. The first digit of row 1, an A, covers
    // bits 7 to 10 and so lies in bytes 0 and 1. The eighth bit of each word is outside the cell
    // and must not run into the next row: 56h is 01010110, of which 0101011 is kept.
    FontPtr font = parse(bounding_box(7, 4) + glyph(65, {"FE", "AA", "56", "80"}) + "ENDFONT\n");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(picture_of(find_glyph(font.get(), 65)),
              (std::vector<std::string>{"#######", "#.#.#.#", ".#.#.##", "#......"}));
}

TEST(FontReading, CodeDefinedTwiceOrReusedFindsTheGlyphReadLast) {
    // Three glyphs end up under code 66, with the rows 8, 4 and 2, so the picture tells which one
    // is found: "..#." is the 2, read last.
    FontPtr font = parse(bounding_box(4, 1) + glyph(66, {"8"}) + glyph(66, {"4"}) +
                         "BITMAP\n2\nENDCHAR\n" +  // no ENCODING of its own: code 66 again
                         glyph(67, {"1"}) + "ENDFONT\n");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(picture_of(find_glyph(font.get(), 66)), std::vector<std::string>{"..#."});
    EXPECT_EQ(picture_of(find_glyph(font.get(), 67)), std::vector<std::string>{"...#"});
}

TEST(FontReading, EachGlyphTakesTheCellInForceAtItsBitmap) {
    FontPtr font = parse(bounding_box(8, 16) + glyph(65, std::vector<std::string>(16, "FF")) +
                         bounding_box(16, 12) +
                         glyph(0x2422, std::vector<std::string>(12, "FFFF")) + "ENDFONT\n");
    ASSERT_NE(font, nullptr);
    // The second bounding box must not reach back: the first glyph keeps 8 × 16 after the cell has
    // become 16 × 12.
    EXPECT_EQ(find_glyph(font.get(), 65)->width, 8);
    EXPECT_EQ(find_glyph(font.get(), 65)->height, 16);
    EXPECT_EQ(find_glyph(font.get(), 0x2422)->width, 16);
    EXPECT_EQ(find_glyph(font.get(), 0x2422)->height, 12);
}

TEST(FontReading, UnencodedGlyphIsStoredUnderFFFFAndItsSecondNumberSkipped) {
    FontPtr font = parse(bounding_box(4, 1) + "ENCODING -1 5\nBITMAP\nF\nENDFONT\n");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(find_glyph(font.get(), 0xFFFF), nullptr);
    EXPECT_EQ(find_glyph(font.get(), 5), nullptr);
    // FFFFh is 65535, and 65535 modulo 100 is 35.
    ASSERT_NE(font->buckets[35], nullptr);
    EXPECT_EQ(font->buckets[35]->code, 0xFFFF);
}

// A glyph whose code doesn't fit 16 bits is read, rows and all, and left out:
// its low 16 bits would show it for another character. The glyph after it is
// read as usual.
struct OutsideCodeCase {
    const char* name;
    // Kept as text and put into the file as it stands, since one of the values fits no integer
    // type.
    const char* encoding;
    uint16_t low_bits;  // the code it would take in 16 bits
};

class FontCodeOutside16Bits : public testing::TestWithParam<OutsideCodeCase> {};

TEST_P(FontCodeOutside16Bits, LeavesTheGlyphOut) {
    const OutsideCodeCase& c = GetParam();
    // The glyph stored first under the low bits has ink in its last column alone, while the one to
    // be left out is all ink, so a mix-up would show as "####". For 65601 the low bits are 65601 -
    // 65536 = 65, the letter A. Glyph 67 then shows that both rows of the left-out glyph were read
    // past.
    FontPtr font = parse(bounding_box(4, 2) + glyph(c.low_bits, {"1", "1"}) + "ENCODING " +
                         c.encoding + "\nBITMAP\nF\nF\n" + glyph(67, {"8", "8"}) + "ENDFONT\n");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(find_glyph(font.get(), c.low_bits), nullptr);
    EXPECT_EQ(picture_of(find_glyph(font.get(), c.low_bits)),
              (std::vector<std::string>{"...#", "...#"}));
    ASSERT_NE(find_glyph(font.get(), 67), nullptr);
    EXPECT_EQ(picture_of(find_glyph(font.get(), 67)), (std::vector<std::string>{"#...", "#..."}));
}

// MinusTwo belongs here although -1 is accepted: -1 is the one negative code that is stored, under
// FFFFh.
INSTANTIATE_TEST_SUITE_P(Cases, FontCodeOutside16Bits,
                         testing::Values(OutsideCodeCase{"JustAbove", "65536", 0},
                                         OutsideCodeCase{"AboveTheLetterA", "65601", 65},
                                         OutsideCodeCase{"SeventyThousand", "70000", 0x1170},
                                         OutsideCodeCase{"MinusTwo", "-2", 0xFFFE},
                                         OutsideCodeCase{"BeyondAnyInteger", "99999999999999999999",
                                                         0xE100}),
                         [](const testing::TestParamInfo<OutsideCodeCase>& info) {
                             return std::string(info.param.name);
                         });

// Without an ENCODING before it a glyph has no code; 80h 80h, which makes
// code 0, finds nothing.
TEST(FontReading, GlyphBeforeAnyEncodingIsLeftOut) {
    FontPtr font = parse(bounding_box(4, 1) + "BITMAP\nF\n" + glyph(65, {"F"}) + "ENDFONT\n");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(find_glyph(font.get(), 0), nullptr);
    // The pair adds nothing and the A adds 4. The literal is in two pieces because a hex escape
    // takes in every hex digit after it, and the A would become part of the last one.
    EXPECT_EQ(text_width("\x80\x80"
                         "A",
                         font.get()),
              4);
}

TEST(FontReading, GlyphsGoToTheBucketOfTheirCodeModulo100) {
    // 65 and 165 both leave 65, and 2422h is 9250, which leaves 50.
    FontPtr font = parse(bounding_box(4, 1) + glyph(65, {"F"}) + glyph(0x2422, {"F"}) +
                         glyph(165, {"8"}) + "ENDFONT\n");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->buckets[50], nullptr);
    EXPECT_EQ(font->buckets[50]->code, 0x2422);
    // 165 was read after 65, so it heads their shared bucket.
    ASSERT_NE(font->buckets[65], nullptr);
    EXPECT_EQ(font->buckets[65]->code, 165);
    ASSERT_NE(font->buckets[65]->next, nullptr);
    EXPECT_EQ(font->buckets[65]->next->code, 65);
    // 65 is second in its bucket, so finding it means comparing codes along the chain. The head,
    // 165, would have shown "#...".
    EXPECT_EQ(picture_of(find_glyph(font.get(), 65)), std::vector<std::string>{"####"});
}

// The file is read in blocks of 4096 characters. Wherever a block ends in
// the glyph (between two words, inside one, on a line end), the glyph reads
// the same. A comment before it holds every byte from 80h to FFh, which are
// characters like any other: FFh, first in its word, is no end of the file.
TEST(FontReading, AGlyphReadsTheSameWhereverABlockEndsInIt) {
    std::vector<std::string> rows;
    std::vector<std::string> expected;
    for (int r = 0; r < 16; r++) {
        char word[3];
        // As 37 is odd, the 16 values all differ within a byte, so a row lost or read twice at a
        // block's end changes the picture.
        std::snprintf(word, sizeof word, "%02X", (r * 37 + 11) & 0xFF);
        rows.push_back(word);
        std::string ink;
        for (int c = 0; c < 8; c++) ink += (((r * 37 + 11) & 0xFF) >> (7 - c)) & 1 ? '#' : '.';
        expected.push_back(ink);
    }
    const std::string letter = glyph(65, rows) + "ENDFONT\n";
    // FFh goes first so that it starts a word. Held in a signed char it equals -1, the usual value
    // of EOF, and the two must not be confused.
    std::string high_bytes(1, static_cast<char>(0xFF));
    for (int byte = 0x80; byte < 0xFF; byte++) high_bytes += static_cast<char>(byte);
    const std::string head = "STARTFONT 2.1\n" + bounding_box(8, 16) + "COMMENT " + high_bytes;
    constexpr std::size_t BLOCK = 4096;
    // With into at 0 the block ends just before the glyph; at letter.size() the whole file is
    // exactly 4096 characters. ENDFONT is part of letter, so blocks also end inside that word.
    for (std::size_t into = 0; into <= letter.size(); into++) {
        // "COMMENT ", the bytes, padding, a line end; then the glyph, of
        // which the first block holds the first into characters.
        std::string text = head;
        // The head, the padding and the line end together make BLOCK - into characters. The head
        // and the letter must stay well below 4096 characters in all, or this unsigned subtraction
        // wraps round.
        text += std::string(BLOCK - into - head.size() - 1, 'x') + "\n" + letter;
        // Checks the padding sum itself, so that each round really tests the split it reports.
        ASSERT_EQ(text.find("STARTCHAR"), BLOCK - into);
        FontPtr font = parse(text);
        ASSERT_NE(font, nullptr) << "block ends " << into << " characters into the glyph";
        MonoBitmap* a = find_glyph(font.get(), 65);
        ASSERT_NE(a, nullptr) << "block ends " << into << " characters into the glyph";
        EXPECT_EQ(picture_of(a), expected) << "block ends " << into << " characters into the glyph";
    }
}

TEST(FontReading, KeywordInsideACommentCountsAllTheSame) {
    // The reader goes by words, not lines, so COMMENT does not hide the rest of its line. No other
    // ENCODING comes before the BITMAP, so the glyph can have got 67 from the comment alone.
    FontPtr font = parse(bounding_box(4, 1) + "COMMENT ENCODING 67 is a C\nBITMAP\nF\nENDFONT\n");
    ASSERT_NE(font, nullptr);
    EXPECT_NE(find_glyph(font.get(), 67), nullptr);
}

TEST(FontReading, CarriageReturnsAreWhiteSpace) {
    // A carriage return kept as part of its word would spoil the keywords: "BITMAP" would no
    // longer match.
    FontPtr font =
        parse("FONTBOUNDINGBOX 4 2 0 -2\r\nENCODING 65\r\nBITMAP\r\nA\r\n5\r\nENDFONT\r\n");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(picture_of(find_glyph(font.get(), 65)), (std::vector<std::string>{"#.#.", ".#.#"}));
}

// The largest cell whose bit numbers fit 16 bits is 65,528 pixels.
TEST(FontReading, LargestCellIsReadAndOneRowMoreIsRefused) {
    std::string rows;
    // The last row alone has ink, in its last column. That is bit 8190 × 8 + 7 = 65527, the
    // highest bit number in the cell, so a number cut short on the way would put the ink
    // elsewhere.
    for (int r = 0; r < 8191; r++) rows += r == 8190 ? "01\n" : "00\n";
    FontPtr font = parse(bounding_box(8, 8191) + "ENCODING 65\nBITMAP\n" + rows + "ENDFONT\n");
    ASSERT_NE(font, nullptr);
    MonoBitmap* g = find_glyph(font.get(), 65);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(picture_of(g).back(), ".......#");
    font.reset();

    // 8 × 8192 is 65536, one more than 16 bits hold. The extra "00" supplies the added row, so the
    // file is complete and the size alone is the reason for the refusal.
    EXPECT_EQ(parse(bounding_box(8, 8192) + "ENCODING 65\nBITMAP\n" + rows + "00\nENDFONT\n"),
              nullptr);
}

// Every byte value in turn, zero bytes and line ends among them, four times
// over, with no "ENDFONT".
std::string binary_bytes() {
    // As 37 is odd, b * 37 takes each of the 256 byte values once in a round, and adding round
    // makes each round start at another value. The result is 1024 bytes long.
    std::string bytes;
    for (int round = 0; round < 4; round++)
        for (int b = 0; b < 256; b++) bytes += static_cast<char>((b * 37 + round) & 0xFF);
    return bytes;
}

// Files the reader refuses, whole: no font, nothing left allocated, and no
// read beyond the file's end or a word's buffer.
struct RefusedCase {
    const char* name;
    // A std::string and not a plain pointer, so that the text can hold the zero bytes of the
    // binary case.
    std::string text;
};

class FontRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(FontRefused, GivesNoFont) {
    EXPECT_EQ(parse(GetParam().text), nullptr);
}

// The files fall into three groups: those that end before ENDFONT, even with a whole glyph read;
// those whose cell is absent or has an impossible size; and those whose words are unusable. 300 ×
// 300 is 90,000 pixels, too many for 16-bit bit numbers. 40000 × 1 is few enough, but 40000 is
// above 32,767, the largest signed 16-bit value.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontRefused,
    testing::Values(
        RefusedCase{"EmptyFile", ""},
        RefusedCase{"EndsBeforeEndfont", bounding_box(4, 1) + glyph(65, {"F"})},
        RefusedCase{"EndsInsideABitmap", bounding_box(4, 3) + "ENCODING 65\nBITMAP\nF\nF\n"},
        RefusedCase{"EndsAfterBoundingBoxKeyword", "FONTBOUNDINGBOX 8"},
        RefusedCase{"EndsAfterEncodingKeyword", bounding_box(4, 1) + "ENCODING"},
        RefusedCase{"BitmapBeforeAnyBoundingBox", "ENCODING 65\nBITMAP\nF\nENDFONT\n"},
        RefusedCase{"ZeroWidthCell", bounding_box(0, 16) + glyph(65, {"F"}) + "ENDFONT\n"},
        RefusedCase{"NegativeHeightCell", bounding_box(8, -2) + glyph(65, {}) + "ENDFONT\n"},
        RefusedCase{"CellTooLargeForAGlyph", bounding_box(300, 300) + glyph(65, {}) + "ENDFONT\n"},
        // Its area, 10^10 pixels, is beyond 32 bits.
        RefusedCase{"CellAreaBeyondAnyInteger",
                    bounding_box(100000, 100000) + glyph(65, {"F"}) + "ENDFONT\n"},
        // Few enough pixels, but wider than a 16-bit size.
        RefusedCase{"CellWiderThanASize", bounding_box(40000, 1) + glyph(65, {"F"}) + "ENDFONT\n"},
        RefusedCase{"CellTallerThanASize", bounding_box(1, 40000) + glyph(65, {"F"}) + "ENDFONT\n"},
        RefusedCase{"BinaryFile", binary_bytes()},
        RefusedCase{"NumberTooLongForAnyInteger",
                    "FONTBOUNDINGBOX 99999999999999999999999 1\n" + glyph(65, {"F"}) + "ENDFONT\n"},
        // One run of 100 or more characters is one word, so its tail is not a
        // keyword of its own.
        RefusedCase{"LongWordHidesTheEndfontAtItsTail",
                    bounding_box(4, 1) + glyph(65, {"F"}) + std::string(120, 'x') + "ENDFONT"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(FontReading, LongWordsElsewhereAreSkipped) {
    // The comment's word is longer than the word buffer. Its surplus must be dropped up to the
    // white space, so that FONTBOUNDINGBOX after it is again seen as a word of its own.
    FontPtr font = parse("COMMENT " + std::string(250, 'y') + "\n" + bounding_box(4, 1) +
                         glyph(65, {"F"}) + "ENDFONT\n");
    ASSERT_NE(font, nullptr);
    EXPECT_NE(find_glyph(font.get(), 65), nullptr);
}

// ---- Loading and the cache ---------------------------------------------------------

std::string small_font() {
    return bounding_box(4, 1) + glyph(65, {"F"}) + "ENDFONT\n";
}

TEST(FontCache, SamePathTextFromTwoCopiesGivesTheSameFontReadOnce) {
    // Two arrays have two addresses, so the second call can find the first font only by comparing
    // the text of the path.
    static const char first_copy[] = "fonts\\small.bdf";
    static const char second_copy[] = "fonts\\small.bdf";
    write_file("fonts/small.bdf", small_font());
    Font* first = load_font(first_copy);
    ASSERT_NE(first, nullptr);
    // With the file gone, a second reading would give null, so the same pointer afterwards can
    // come only from the cache.
    std::filesystem::remove("fonts/small.bdf");
    EXPECT_EQ(load_font(second_copy), first);
    EXPECT_EQ(load_font("fonts\\other.bdf"), nullptr);
}

TEST(FontCache, FontThatCannotBeHadIsNullAndTriedAgainLater) {
    // The path fails twice, first for want of a file and then for want of ENDFONT, before it
    // succeeds. A failure kept in the cache would make the last load null as well.
    EXPECT_EQ(load_font("late.bdf"), nullptr);
    write_file("late.bdf", bounding_box(4, 1) + glyph(65, {"F"}));  // no ENDFONT
    EXPECT_EQ(load_font("late.bdf"), nullptr);
    write_file("late.bdf", small_font());
    Font* font = load_font("late.bdf");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(load_font("late.bdf"), font);
}

TEST(FontCache, SystemFontIsTheFileInTheToolkitFolder) {
    // Holds only while the file isn't there and no system font has been loaded yet.
    EXPECT_EQ(system_font(), nullptr);
    write_file("brimsett.dat/system.bdf", small_font());
    Font* font = system_font();
    ASSERT_NE(font, nullptr);
    EXPECT_NE(find_glyph(font, 65), nullptr);
    EXPECT_EQ(system_font(), font);
    // The same pointer shows that system_font and load_font share one cache, in which the system
    // font is kept under this path.
    EXPECT_EQ(load_font("brimsett.dat\\system.bdf"), font);
}

// ---- Codes and measuring --------------------------------------------------------------

TEST(DoubleByteCode, DropsTheHighBitOfBothBytes) {
    // Each byte keeps its lower seven bits and the first becomes the upper half: B0h gives 30h,
    // A1h gives 21h, together 3021h. A second byte without a high bit, such as 41h, comes through
    // as it is.
    EXPECT_EQ(double_byte_code(0xB0, 0xA1), 0x3021);
    EXPECT_EQ(double_byte_code(0xA4, 0xA2), 0x2422);
    EXPECT_EQ(double_byte_code(0x80, 0x41), 0x0041);
    EXPECT_EQ(double_byte_code(0xFF, 0xFF), 0x7F7F);
}

// "A" 8 × 16, "b" 4 × 10, and the two-byte character A4h A2h 16 × 16.
FontPtr measuring_font() {
    // All three glyphs differ in width, so a sum of widths tells which of them were counted.
    return parse(bounding_box(8, 16) + glyph(0x41, std::vector<std::string>(16, "FF")) +
                 bounding_box(4, 10) + glyph(0x62, std::vector<std::string>(10, "F")) +
                 bounding_box(16, 16) + glyph(0x2422, std::vector<std::string>(16, "FFFF")) +
                 "ENDFONT\n");
}

struct MeasureCase {
    const char* name;
    std::string text;
    int16_t width, height;
};

class TextMeasure : public testing::TestWithParam<MeasureCase> {};

TEST_P(TextMeasure, WidthAndHeight) {
    const MeasureCase& measure = GetParam();
    FontPtr font = measuring_font();
    ASSERT_NE(font, nullptr);
    // The exact block matters most for the text that ends in half a pair: a walk that moved on by
    // two there would leave the block.
    ExactText text(measure.text);
    EXPECT_EQ(text_width(text.c_str(), font.get()), measure.width);
    EXPECT_EQ(text_height(text.c_str(), font.get()), measure.height);
}

// Widths add up and the greatest height counts: "bAb" is 4 + 8 + 4 = 16 wide and 16 high. A byte
// with its high bit set takes the next byte with it, so 80h 41h is the letter A, 8 wide, and the b
// after it makes 12. Characters without a glyph add nothing to either.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextMeasure,
    testing::Values(MeasureCase{"Empty", "", 0, 0}, MeasureCase{"ThreeLetters", "AAA", 24, 16},
                    MeasureCase{"NoCharacterHasAGlyph", "zz", 0, 0},
                    MeasureCase{"MissingGlyphsTakeNoRoom", "zbz", 4, 10},
                    MeasureCase{"TallestGlyphWins", "bAb", 16, 16},
                    MeasureCase{"TwoByteCharacter", "\xA4\xA2", 16, 16},
                    MeasureCase{"HighBitPairIsTheLetter", "\x80\x41", 8, 16},
                    MeasureCase{"PairMovesTheWalkOnByTwo",
                                "\x80\x41"
                                "b",
                                12, 16},
                    MeasureCase{"CutShortPairEndsAtTheTerminator", "b\xA4", 4, 10}),
    [](const testing::TestParamInfo<MeasureCase>& info) { return std::string(info.param.name); });

TEST(TextMeasure, WidthWrapsIn16Bits) {
    // One digit is enough for a row of 4096 columns, since the width comes from the cell and not
    // from the ink. Eight glyphs make 32768, which wraps to -32768 in a signed 16-bit number, and
    // sixteen make 65536, which wraps to 0.
    FontPtr font = parse(bounding_box(4096, 1) + glyph(65, {"0"}) + "ENDFONT\n");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(text_width(std::string(8, 'A').c_str(), font.get()), -32768);
    EXPECT_EQ(text_width(std::string(16, 'A').c_str(), font.get()), 0);
}

// ---- Drawing ---------------------------------------------------------------------------

constexpr uint8_t PAPER = 100;
constexpr uint8_t INK = 215;

// The canvas as rows of '#' for INK, '.' for PAPER and '?' for any other colour.
std::vector<std::string> picture_of(const Canvas& canvas) {
    return canvas.picture(INK, PAPER);
}

TEST(DrawText, InkOnlyGlyphAfterGlyphAndReturnsTheNextX) {
    FontPtr font =
        parse(bounding_box(3, 2) + glyph('X', {"A", "4"}) + glyph('L', {"8", "E"}) + "ENDFONT\n");
    ASSERT_NE(font, nullptr);
    Canvas canvas(10, 4, PAPER, 1, 0);  // the context's origin is one column in
    // The result is in the context's own coordinates: 1 + 3 for X, nothing for z, + 3 for L = 7.
    // On the canvas everything is one column further right, so X covers columns 2 to 4 and L
    // columns 5 to 7, with no gap where z stood.
    EXPECT_EQ(draw_text(canvas.dc, 1, 1, "XzL", font.get(), INK), 7);
    EXPECT_EQ(picture_of(canvas), (std::vector<std::string>{
                                      "..........",
                                      "..#.##....",
                                      "...#.###..",
                                      "..........",
                                  }));
}

TEST(DrawText, EmptyStringKeepsXAndTwoByteCharacterAdvancesByItsWidth) {
    FontPtr font = measuring_font();
    ASSERT_NE(font, nullptr);
    Canvas canvas(40, 20, PAPER);
    EXPECT_EQ(draw_text(canvas.dc, 5, 2, "", font.get(), INK), 5);
    // 5 + 16 = 21. The glyph is 16 rows high from y = 2, so row 17 is its last and row 18 must
    // still be blank.
    EXPECT_EQ(draw_text(canvas.dc, 5, 2, "\xA4\xA2", font.get(), INK), 21);
    std::vector<std::string> picture = picture_of(canvas);
    EXPECT_EQ(picture[2], ".....################...................");
    EXPECT_EQ(picture[17], ".....################...................");
    EXPECT_EQ(picture[18], std::string(40, '.'));
}

TEST(DrawText, CutShortTwoByteCharacterDrawsNothingOfItself) {
    FontPtr font = measuring_font();
    ASSERT_NE(font, nullptr);
    Canvas canvas(20, 12, PAPER);
    ExactText text("b\xA4");
    // The b alone moves x on by 4. Ink from column 4 onwards would come from the half pair.
    EXPECT_EQ(draw_text(canvas.dc, 0, 0, text.c_str(), font.get(), INK), 4);
    EXPECT_EQ(picture_of(canvas)[0], "####................");
}

}  // namespace

}  // namespace brimsett
