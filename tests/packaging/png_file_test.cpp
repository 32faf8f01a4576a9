/*
 * Checks the PNG encoder by taking its output apart again. One helper undoes the chunk layer,
 * another undoes the zlib stream inside it, and what remains is compared with the picture's own
 * rows. Both helpers rely on png_crc32 and zlib_adler32, so these are also held to fixed values of
 * their own, and one small picture is compared byte for byte with a reference. The closing tests
 * carry the encoded bytes through a file on disk.
 */
#include "packaging/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarvolin {

namespace {

// The upper bytes are widened before they are shifted: promoted to a plain int, a top byte of 0x80
// or more would run into the sign bit. The bytes 00 00 00 1D give 29.
uint32_t big_endian_at(const std::vector<uint8_t>& bytes, std::size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
           uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// The data of every chunk of type in file, each chunk's CRC checked.
std::vector<uint8_t> chunk_data(const std::vector<uint8_t>& file, const char* type) {
    std::vector<uint8_t> data;
    // Starts past the 8-byte signature. A chunk takes 12 bytes besides its data (length, type and
    // CRC), so an empty one such as IEND still passes the condition.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        uint32_t length = big_endian_at(file, at);
        EXPECT_LE(at + 12 + length, file.size());
        // The CRC covers the type and the data but not the length field, hence the start at 4 and
        // the 4 extra bytes.
        EXPECT_EQ(png_crc32(&file[at + 4], length + 4), big_endian_at(file, at + 8 + length));
        if (std::memcmp(&file[at + 4], type, 4) == 0)
            data.insert(data.end(), file.begin() + at + 8, file.begin() + at + 8 + length);
        at += 12 + length;
    }
    return data;
}

struct StoredBlock {
    bool final;
    std::size_t length;
};

// Reads a zlib stream of stored blocks into the blocks and their data.
std::vector<StoredBlock> read_stored_blocks(const std::vector<uint8_t>& stream,
                                            std::vector<uint8_t>* data) {
    std::vector<StoredBlock> blocks;
    // Read as one big-endian number, the two header bytes must be divisible by 31: 0x78 0x01 is
    // 30721 = 31 × 991.
    EXPECT_EQ(0, (stream[0] * 256 + stream[1]) % 31) << "zlib header check";
    EXPECT_EQ(8, stream[0] & 0x0F) << "deflate";
    std::size_t at = 2;
    while (at + 5 <= stream.size()) {
        // Five bytes come before the raw data. In 01 12 00 ED FF the low bit of 01 marks the last
        // block, the length is 0x0012 = 18 with its low byte first, and 0xFFED is the complement.
        uint8_t header = stream[at];
        EXPECT_EQ(0, header & 0x06) << "a stored block";
        std::size_t length = stream[at + 1] | stream[at + 2] << 8;
        std::size_t complement = stream[at + 3] | stream[at + 4] << 8;
        EXPECT_EQ(0xFFFFu, length ^ complement);
        data->insert(data->end(), stream.begin() + at + 5, stream.begin() + at + 5 + length);
        blocks.push_back({(header & 1) != 0, length});
        at += 5 + length;
        if (blocks.back().final) break;
    }
    // A block marked final too early would stop the loop there, and this sum would fall short of
    // the stream's size.
    EXPECT_EQ(at + 4, stream.size()) << "the Adler-32 ends the stream";
    EXPECT_EQ(zlib_adler32(data->data(), data->size()), big_endian_at(stream, at));
    return blocks;
}

std::vector<uint8_t> bytes_of(const char* text) {
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

}  // namespace

TEST(Checksums, MatchTheirPublishedValues) {
    const std::vector<uint8_t> digits = bytes_of("123456789");
    EXPECT_EQ(0xCBF43926u, png_crc32(digits.data(), digits.size()));
    const std::vector<uint8_t> word = bytes_of("Wikipedia");
    EXPECT_EQ(0x11E60398u, zlib_adler32(word.data(), word.size()));
    EXPECT_EQ(0u, png_crc32(nullptr, 0));
    EXPECT_EQ(1u, zlib_adler32(nullptr, 0));
}

TEST(Checksums, AdlerSumsWrapAtTheirModulus) {
    const std::vector<uint8_t> ones(100000, 0xFF);
    // The low half is 1 + 100000 × 255 = 25500001, which modulo 65521 leaves 12332 = 0x302C. The
    // high half's sum would far outgrow 32 bits if it were not reduced along the way.
    EXPECT_EQ(0x149A302Cu, zlib_adler32(ones.data(), ones.size()));
    EXPECT_EQ(0x68C6CEC4u, png_crc32(ones.data(), ones.size()));
}

TEST(EncodePng, TwoByTwoPictureGivesTheBytesOfAReferenceEncoder) {
    RgbaPicture picture = blank_rgba_picture(2, 2);
    // Two rows of 1 + 2 × 4 bytes fill one stored block of 18. With 2 bytes of zlib header, 5 of
    // block header and 4 of Adler-32, the IDAT chunk holds 29 = 0x1D.
    picture.pixels = {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 128, 1, 2, 3, 4};
    // Made with Python's zlib at level 0 (stored blocks) and its CRC-32.
    const std::vector<uint8_t> expected = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
        0xB6, 0x0D, 0x24, 0x00, 0x00, 0x00, 0x1D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x01, 0x01, 0x12,
        0x00, 0xED, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF,
        0x00, 0x80, 0x01, 0x02, 0x03, 0x04, 0x33, 0x75, 0x04, 0x87, 0xC9, 0x34, 0xE1, 0x28, 0x00,
        0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    EXPECT_EQ(expected, encode_png(picture));
}

// Filtered rows of 4 × width + 1 bytes; 64 × 255 fills one stored block to
// its limit of 65535 bytes exactly.
struct BlockCase {
    int width, height;
    std::vector<std::size_t> block_lengths;
};

class StoredBlocks : public testing::TestWithParam<BlockCase> {};

TEST_P(StoredBlocks, SplitTheRowsAtTheBlockLimitAndKeepThemWhole) {
    const BlockCase& c = GetParam();
    RgbaPicture picture = blank_rgba_picture(c.width, c.height);
    // At width 64 a row is 256 bytes, the period of i * 7 in a byte, so the rows would be
    // identical; i / 4096 shifts the pattern every 16 rows.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = static_cast<uint8_t>(i * 7 + i / 4096);
    const std::vector<uint8_t> file = encode_png(picture);

    const std::vector<uint8_t> header = chunk_data(file, "IHDR");
    ASSERT_EQ(13u, header.size());
    EXPECT_EQ(static_cast<uint32_t>(c.width), big_endian_at(header, 0));
    EXPECT_EQ(static_cast<uint32_t>(c.height), big_endian_at(header, 4));

    std::vector<uint8_t> data;
    std::vector<StoredBlock> blocks = read_stored_blocks(chunk_data(file, "IDAT"), &data);
    std::vector<std::size_t> lengths;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        lengths.push_back(blocks[i].length);
        EXPECT_EQ(i + 1 == blocks.size(), blocks[i].final) << "block " << i;
    }
    EXPECT_EQ(c.block_lengths, lengths);

    const std::size_t row_bytes = static_cast<std::size_t>(c.width) * 4;
    // Fatal on a mismatch, because the loop below indexes data by this size.
    ASSERT_EQ((row_bytes + 1) * c.height, data.size());
    for (int y = 0; y < c.height; ++y) {
        const uint8_t* row = &data[(row_bytes + 1) * y];
        // Filter type 0 leaves a row unfiltered, so the bytes after it can be compared with the
        // pixels directly.
        ASSERT_EQ(0, row[0]) << "filter type of row " << y;
        ASSERT_EQ(0, std::memcmp(row + 1, &picture.pixels[row_bytes * y], row_bytes))
            << "row " << y;
    }
}

// A height of 256 goes one row of 257 bytes past the limit. The last case has 513 × 300 = 153900
// bytes: two full blocks and 22830 left over.
INSTANTIATE_TEST_SUITE_P(Sizes, StoredBlocks,
                         testing::Values(BlockCase{1, 1, {5}}, BlockCase{64, 255, {65535}},
                                         BlockCase{64, 256, {65535, 257}},
                                         BlockCase{128, 300, {65535, 65535, 22830}}));

TEST(WritePng, WritesTheEncodedBytes) {
    RgbaPicture picture = blank_rgba_picture(3, 5);
    ASSERT_TRUE(write_png(picture, "icon.png"));
    std::ifstream file("icon.png", std::ios::binary);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    std::vector<uint8_t> written((std::istreambuf_iterator<char>(file)),
                                 std::istreambuf_iterator<char>());
    EXPECT_EQ(encode_png(picture), written);
}

TEST(WritePng, ReportsAFileThatCannotBeCreated) {
    EXPECT_FALSE(write_png(blank_rgba_picture(1, 1), "no such folder/icon.png"));
}

}  // namespace tarvolin
