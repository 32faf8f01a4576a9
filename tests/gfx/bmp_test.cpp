#include <brimsett/gfx/bmp.h>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/port/video_card.h>

#include "gfx/owned_bitmap.h"

namespace brimsett {

namespace {

using Bytes = std::vector<uint8_t>;

void write_file(const char* name, const Bytes& bytes) {
    std::ofstream file(name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes read_file(const char* name) {
    std::ifstream file(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Bytes pixels_of(const Bitmap* bitmap) {
    return Bytes(bitmap->pixels, bitmap->pixels + bitmap->width * bitmap->height);
}

void put_le(Bytes& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A well-formed file: the headers, palette_bytes of palette (each 0xAB, so
// that a palette taken for pixels shows), then the rows as given, bottom row
// first, padding included.
Bytes bmp_file(uint16_t bits_per_pixel, int32_t width, int32_t height, uint32_t colours_used,
               std::size_t palette_bytes, const std::vector<Bytes>& rows_bottom_first) {
    Bytes file = {'B', 'M'};
    put_le(file, 0, 4);  // file size, not read
    put_le(file, 0, 4);
    put_le(file, uint32_t(54 + palette_bytes), 4);
    put_le(file, 40, 4);
    put_le(file, uint32_t(width), 4);
    put_le(file, uint32_t(height), 4);
    put_le(file, 1, 2);
    put_le(file, bits_per_pixel, 2);
    put_le(file, 0, 4);
    for (int field = 0; field < 3; ++field) put_le(file, 0, 4);  // image size, resolutions
    put_le(file, colours_used, 4);
    put_le(file, 0, 4);
    file.insert(file.end(), palette_bytes, 0xAB);
    for (const Bytes& row : rows_bottom_first) file.insert(file.end(), row.begin(), row.end());
    return file;
}

// ---- Reading ----------------------------------------------------------------------

struct DecodeCase {
    const char* name;
    uint16_t bits_per_pixel;
    int16_t width;
    uint32_t colours_used;
    std::size_t palette_bytes;  // what the reader must skip
    std::vector<Bytes> rows;    // bottom row first
    Bytes expected;             // top row first
};

class ReadBmp : public testing::TestWithParam<DecodeCase> {};

TEST_P(ReadBmp, DecodesRowsBottomUpTakingValuesAsColourIndices) {
    const DecodeCase& c = GetParam();
    auto height = static_cast<int16_t>(c.rows.size());
    write_file("picture.bmp", bmp_file(c.bits_per_pixel, c.width, height, c.colours_used,
                                       c.palette_bytes, c.rows));
    OwnedBitmap bitmap{load_bmp("picture.bmp")};
    ASSERT_NE(static_cast<Bitmap*>(bitmap), nullptr);
    EXPECT_EQ(bitmap->kind, BITMAP_MEMORY);
    EXPECT_EQ(bitmap->width, c.width);
    EXPECT_EQ(bitmap->height, height);
    EXPECT_EQ(pixels_of(bitmap), c.expected);
}

// Pad bytes and the spare low bits of a row's last byte hold 1s here, so
// that any of them taken for a pixel shows.
INSTANTIATE_TEST_SUITE_P(
    Depths, ReadBmp,
    testing::Values(
        // 7 pixels from bits 7 to 1 of one byte; the row is 4 bytes.
        DecodeCase{"one_bit_width_7",
                   1,
                   7,
                   0,
                   8,
                   {{0x4F, 0xFF, 0xFF, 0xFF}, {0xB3, 0xFF, 0xFF, 0xFF}},
                   {1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1}},
        // 9 pixels in 5 bytes, high nibble first, then 3 pad bytes.
        DecodeCase{"four_bits_width_9",
                   4,
                   9,
                   0,
                   64,
                   {{0x12, 0x34, 0x56, 0x78, 0x9F, 0xEE, 0xEE, 0xEE}},
                   {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        DecodeCase{"two_bits_width_5", 2, 5, 0, 16, {{0x1B, 0xFF, 0xFF, 0xFF}}, {0, 1, 2, 3, 3}},
        // No colours used: a palette of 256 entries comes before the pixels.
        DecodeCase{"eight_bits_full_palette",
                   8,
                   3,
                   0,
                   1024,
                   {{7, 8, 9, 0xFF}, {215, 216, 255, 0xFF}},
                   {215, 216, 255, 7, 8, 9}},
        DecodeCase{"eight_bits_short_palette", 8, 4, 3, 12, {{1, 2, 3, 4}}, {1, 2, 3, 4}},
        // 3 bits do not divide a byte: two pixels a byte, its low 2 bits spare.
        DecodeCase{"three_bits_width_3", 3, 3, 0, 32, {{0xE7, 0xDF, 0xFF, 0xFF}}, {7, 1, 6}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(ReadBmpFromFile, ReadsPicturesOneAfterAnotherFromWhereTheFileStands) {
    Bytes both = bmp_file(8, 1, 1, 1, 4, {{5, 0, 0, 0}});
    Bytes second = bmp_file(4, 2, 1, 2, 8, {{0x9A, 0, 0, 0}});
    second[10] = 0xFF;  // an offset of pixel data that a seek would trust
    both.insert(both.end(), second.begin(), second.end());
    write_file("two.bmp", both);
    std::FILE* file = std::fopen("two.bmp", "rb");
    ASSERT_NE(file, nullptr);
    OwnedBitmap first{read_bmp(file)};
    OwnedBitmap next{read_bmp(file)};
    std::fclose(file);
    ASSERT_NE(static_cast<Bitmap*>(first), nullptr);
    ASSERT_NE(static_cast<Bitmap*>(next), nullptr);
    EXPECT_EQ(pixels_of(first), Bytes{5});
    EXPECT_EQ(pixels_of(next), (Bytes{9, 10}));
}

TEST(LoadBmp, TakesDosPathsRelativeToTheCurrentDirectory) {
    std::filesystem::create_directory("cell");
    write_file("cell/red.bmp", bmp_file(8, 1, 1, 1, 4, {{42, 0, 0, 0}}));
    OwnedBitmap bitmap{load_bmp("cell\\red.bmp")};
    ASSERT_NE(static_cast<Bitmap*>(bitmap), nullptr);
    EXPECT_EQ(pixels_of(bitmap), Bytes{42});
}

TEST(LoadBmp, GivesNullForAFileThatIsNotThere) {
    EXPECT_EQ(load_bmp("missing.bmp"), nullptr);
}

// ---- Malformed files -----------------------------------------------------------------

// A well-formed 2 × 2 picture with one palette entry; each fault below is
// this file with one thing wrong.
const Bytes two_by_two = {
    'B', 'M',                                // signature
    66,  0,   0, 0,                          // file size
    0,   0,   0, 0,                          // reserved
    58,  0,   0, 0,                          // offset of pixel data
    40,  0,   0, 0,                          // header size
    2,   0,   0, 0,                          // width
    2,   0,   0, 0,                          // height
    1,   0,                                  // planes
    8,   0,                                  // bits per pixel
    0,   0,   0, 0,                          // compression
    0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // image size, resolutions
    1,   0,   0, 0,                          // colours used
    0,   0,   0, 0,                          // important colours
    9,   9,   9, 0,                          // palette
    3,   4,   0, 0,                          // bottom row
    1,   2,   0, 0,                          // top row
};

constexpr uint8_t T = TRANSPARENT_INDEX;

struct Fault {
    const char* name;
    std::size_t offset;  // where the bytes below replace the good ones
    Bytes bytes;
    long length;   // the file cut to this many bytes; -1: whole
    bool refused;  // null expected; otherwise these pixels, top row first
    Bytes pixels;
};

class MalformedBmp : public testing::TestWithParam<Fault> {};

TEST_P(MalformedBmp, IsRefusedOrReadWithinItsBounds) {
    const Fault& fault = GetParam();
    Bytes file = two_by_two;
    std::copy(fault.bytes.begin(), fault.bytes.end(), file.begin() + long(fault.offset));
    if (fault.length >= 0) file.resize(std::size_t(fault.length));
    write_file("broken.bmp", file);
    OwnedBitmap bitmap{load_bmp("broken.bmp")};
    if (fault.refused) {
        EXPECT_EQ(static_cast<Bitmap*>(bitmap), nullptr);
        return;
    }
    ASSERT_NE(static_cast<Bitmap*>(bitmap), nullptr);
    EXPECT_EQ(pixels_of(bitmap), fault.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedBmp,
    testing::Values(
        Fault{"empty_file", 0, {}, 0, true, {}},
        Fault{"first_signature_byte_wrong", 0, {'b'}, -1, true, {}},
        Fault{"second_signature_byte_wrong", 1, {'A'}, -1, true, {}},
        Fault{"os2_header_of_12_bytes", 14, {12}, -1, true, {}},
        Fault{"version_4_header_of_108_bytes", 14, {108}, -1, true, {}},
        Fault{"version_5_header_of_124_bytes", 14, {124}, -1, true, {}},
        Fault{"top_down_rows", 22, {0xFE, 0xFF, 0xFF, 0xFF}, -1, true, {}},
        Fault{"no_planes", 26, {0}, -1, true, {}}, Fault{"two_planes", 26, {2}, -1, true, {}},
        Fault{"run_length_compressed", 30, {1}, -1, true, {}},
        Fault{"four_bit_run_length_compressed", 30, {2}, -1, true, {}},
        Fault{"bit_fields", 30, {3}, -1, true, {}},
        Fault{"twenty_four_bits_per_pixel", 28, {24}, -1, true, {}},
        Fault{"sixteen_bits_per_pixel", 28, {16}, -1, true, {}},
        Fault{"thirty_two_bits_per_pixel", 28, {32}, -1, true, {}},
        Fault{"no_bits_per_pixel", 28, {0}, -1, true, {}},
        Fault{"header_cut_off_after_signature", 0, {}, 2, true, {}},
        Fault{"header_cut_off_inside_width", 0, {}, 20, true, {}},
        Fault{"header_cut_off_before_important_colours", 0, {}, 50, true, {}},
        Fault{"width_negative_in_16_bits", 18, {0x00, 0x80}, -1, true, {}},
        Fault{"height_negative_in_16_bits", 22, {0x00, 0x80}, -1, true, {}},
        Fault{"more_pixels_than_a_bitmap_holds", 18, {0, 1, 0, 0, 0, 1, 0, 0}, -1, true, {}},
        Fault{"widest_width_field", 18, {0xFF, 0xFF, 0xFF, 0x7F}, -1, true, {}},
        Fault{"highest_height_field", 22, {0xFF, 0xFF, 0xFF, 0x7F}, -1, true, {}},
        // No pixels to draw: nothing the system could show of it.
        Fault{"no_columns", 18, {0}, -1, true, {}}, Fault{"no_rows", 22, {0}, -1, true, {}},
        Fault{"no_columns_in_16_bits", 18, {0, 0, 1, 0}, -1, true, {}},
        Fault{"no_rows_in_16_bits", 22, {0, 0, 1, 0}, -1, true, {}},
        // Read, with what the file doesn't hold left transparent.
        Fault{"cut_off_inside_the_top_row", 0, {}, 63, false, {1, T, 3, 4}},
        Fault{"cut_off_inside_the_palette", 0, {}, 56, false, {T, T, T, T}},
        Fault{
            "palette_longer_than_the_file", 46, {0xFF, 0xFF, 0xFF, 0xFF}, -1, false, {T, T, T, T}},
        // Two palette entries: the second is the bottom row, the top row is
        // taken for the bottom one.
        Fault{"palette_eats_the_bottom_row", 46, {2}, -1, false, {T, T, 1, 2}},
        // Fields the reader ignores.
        Fault{"offset_of_pixel_data_wrong", 10, {0xFF, 0xFF}, -1, false, {1, 2, 3, 4}},
        Fault{"file_size_wrong", 2, {0xFF, 0xFF, 0xFF, 0x7F}, -1, false, {1, 2, 3, 4}},
        Fault{"width_above_16_bits", 18, {2, 0, 1, 0}, -1, false, {1, 2, 3, 4}},
        Fault{"height_above_16_bits", 22, {2, 0, 1, 0}, -1, false, {1, 2, 3, 4}}),
    [](const testing::TestParamInfo<Fault>& info) { return info.param.name; });

// A file cut anywhere inside its 54 bytes of headers is refused; cut anywhere
// after them it gives the picture, each pixel it doesn't hold transparent.
TEST(TruncatedBmp, EveryCutInsideTheHeadersIsRefusedAndAnyLaterOneReadSoFar) {
    for (std::size_t length = 0; length <= two_by_two.size(); ++length) {
        write_file("cut.bmp", Bytes(two_by_two.begin(), two_by_two.begin() + long(length)));
        OwnedBitmap bitmap{load_bmp("cut.bmp")};
        if (length < 54) {
            EXPECT_EQ(static_cast<Bitmap*>(bitmap), nullptr) << "cut after " << length;
            continue;
        }
        ASSERT_NE(static_cast<Bitmap*>(bitmap), nullptr) << "cut after " << length;
        // The bottom row's pixels are bytes 58 and 59, the top row's 62 and 63.
        auto held = [&](std::size_t at, uint8_t value) { return length > at ? value : T; };
        EXPECT_EQ(pixels_of(bitmap), (Bytes{held(62, 1), held(63, 2), held(58, 3), held(59, 4)}))
            << "cut after " << length;
    }
}

// ---- Writing ----------------------------------------------------------------------

TEST(WriteBmp, WritesTheHeadersByteForByte) {
    OwnedBitmap bitmap{create_bitmap(5, 2)};
    for (int i = 0; i < 10; ++i) bitmap->pixels[i] = static_cast<uint8_t>(i + 1);
    save_bmp(bitmap, "five.bmp");
    Bytes file = read_file("five.bmp");
    ASSERT_EQ(file.size(), 918u + 2 * 8);
    const Bytes headers = {
        'B',  'M',  0xA6, 0x03, 0, 0,  // file size 934
        0,    0,    0,    0,           // reserved
        0x96, 0x03, 0,    0,           // offset of pixel data 918
        40,   0,    0,    0,           // header size
        5,    0,    0,    0,           // width
        2,    0,    0,    0,           // height
        1,    0,                       // planes
        8,    0,                       // bits per pixel
        0,    0,    0,    0,           // compression
        0,    0,    0,    0,           // image size
        0,    0,    0,    0,           // horizontal resolution
        0,    0,    0,    0,           // vertical resolution
        216,  0,    0,    0,           // colours used
        0,    0,    0,    0,           // important colours
    };
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 54), headers);
    // Rows bottom first, each padded with zeros to 8 bytes.
    EXPECT_EQ(Bytes(file.begin() + 918, file.end()),
              (Bytes{6, 7, 8, 9, 10, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0}));
}

struct PaletteEntry {
    int index;
    Bytes blue_green_red_zero;
};

TEST(WriteBmp, WritesTheColourCubeAsPalette) {
    OwnedBitmap bitmap{create_bitmap(1, 1)};
    bitmap->pixels[0] = 0;
    save_bmp(bitmap, "one.bmp");
    Bytes file = read_file("one.bmp");
    const PaletteEntry entries[] = {{0, {255, 255, 255, 0}}, {1, {204, 255, 255, 0}},
                                    {6, {255, 204, 255, 0}}, {36, {255, 255, 204, 0}},
                                    {138, {255, 0, 102, 0}}, {215, {0, 0, 0, 0}}};
    for (const PaletteEntry& entry : entries) {
        auto at = file.begin() + 54 + 4 * entry.index;
        EXPECT_EQ(Bytes(at, at + 4), entry.blue_green_red_zero) << "entry " << entry.index;
    }
}

// The screen is read through window A, which must follow the rows across
// display memory; 1,024 bytes a scan line leave a gap after each row.
TEST(WriteBmp, SavesTheScreenBottomRowFirst) {
    VideoCardSettings card;
    card.granularity_kb = 4;
    card.bytes_per_scan_line = 1024;
    fake_set_video(card);
    set_display_window({1024, 4096, 65536, card.window_segment, 0});
    auto shade = [](int x, int y) { return static_cast<uint8_t>(x * 3 + y * 7); };
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 1024; ++x)
            video_card_memory()[y * 1024 + x] = x < 640 ? shade(x, y) : 0xEE;
    save_bmp(screen_bitmap(), "screen.bmp");
    Bytes file = read_file("screen.bmp");
    ASSERT_EQ(file.size(), 308118u);
    EXPECT_EQ(Bytes(file.begin() + 18, file.begin() + 26), (Bytes{0x80, 2, 0, 0, 0xE0, 1, 0, 0}));
    for (int r = 0; r < 480; ++r)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(file[918 + r * 640 + x], shade(x, 479 - r)) << "file row " << r << " x " << x;
}

struct Size {
    int16_t width, height;
};

class BmpRoundTrip : public testing::TestWithParam<Size> {};

TEST_P(BmpRoundTrip, GivesBackTheSameSizeAndPixels) {
    Size size = GetParam();
    std::mt19937 random(size.width * 100 + size.height);
    OwnedBitmap original{create_bitmap(size.width, size.height)};
    for (int i = 0; i < size.width * size.height; ++i)
        original->pixels[i] = static_cast<uint8_t>(random());
    save_bmp(original, "round.bmp");
    OwnedBitmap loaded{load_bmp("round.bmp")};
    ASSERT_NE(static_cast<Bitmap*>(loaded), nullptr);
    EXPECT_EQ(loaded->width, size.width);
    EXPECT_EQ(loaded->height, size.height);
    EXPECT_EQ(pixels_of(loaded), pixels_of(original));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BmpRoundTrip,
                         testing::Values(Size{1, 1}, Size{4, 3}, Size{5, 7}, Size{7, 2},
                                         Size{255, 257}));

TEST(SaveBmp, DoesNothingWhenTheFileCantBeOpened) {
    OwnedBitmap bitmap{create_bitmap(1, 1)};
    bitmap->pixels[0] = 0;
    save_bmp(bitmap, "nowhere\\picture.bmp");
    EXPECT_FALSE(std::filesystem::exists("nowhere"));
}

// The disk fills up halfway through the picture (a file size limit stands
// for it, without the signal that would end the test): the picture there
// before stays as it was, and no part of the new one is left anywhere.
TEST(SaveBmp, FullDiskKeepsTheOldPictureWhole) {
    OwnedBitmap old_picture{create_bitmap(3, 2)};
    std::fill(old_picture->pixels, old_picture->pixels + 6, uint8_t{7});
    save_bmp(old_picture, "picture.bmp");
    const Bytes before = read_file("picture.bmp");
    ASSERT_EQ(before.size(), 918u + 2 * 4);

    OwnedBitmap large{create_bitmap(200, 200)};
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit halfway{20000, RLIM_INFINITY};
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &halfway), 0);
    save_bmp(large, "picture.bmp");
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);

    EXPECT_EQ(read_file("picture.bmp"), before);
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "picture.bmp" || name.rfind("picture.bmp", 0) != 0) << name << " left behind";
    }
}

}  // namespace

}  // namespace brimsett
