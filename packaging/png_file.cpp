#include "packaging/png_file.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tarvolin {

namespace {

// A stored block carries at most this many bytes (its LEN field is 16-bit).
constexpr std::size_t STORED_BLOCK_LIMIT = 65535;

const std::array<uint32_t, 256>& crc_table() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    return table;
}

void put_big_endian(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// Length, type, data, then the CRC of type and data.
void put_chunk(std::vector<uint8_t>& out, const char type[5], const std::vector<uint8_t>& data) {
    put_big_endian(out, static_cast<uint32_t>(data.size()));
    std::size_t type_at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_big_endian(out, png_crc32(out.data() + type_at, out.size() - type_at));
}

// The rows as the PNG filter stage leaves them with filter type 0: a 0 byte
// before each row.
std::vector<uint8_t> filtered_rows(const RgbaPicture& picture) {
    std::vector<uint8_t> rows;
    const std::size_t row_bytes = static_cast<std::size_t>(picture.width) * 4;
    rows.reserve((row_bytes + 1) * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back(0);
        auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(row_bytes * y);
        rows.insert(rows.end(), row, row + static_cast<std::ptrdiff_t>(row_bytes));
    }
    return rows;
}

// zlib header (deflate, 32 KB window, no dictionary, check bits), stored
// blocks, Adler-32 of the data.
std::vector<uint8_t> zlib_stored(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> stream{0x78, 0x01};
    std::size_t at = 0;
    do {
        std::size_t length = std::min(STORED_BLOCK_LIMIT, data.size() - at);
        bool last = at + length == data.size();
        stream.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00: stored
        stream.push_back(static_cast<uint8_t>(length));
        stream.push_back(static_cast<uint8_t>(length >> 8));
        stream.push_back(static_cast<uint8_t>(~length));  // NLEN, the one's complement of LEN
        stream.push_back(static_cast<uint8_t>(~length >> 8));
        stream.insert(stream.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                      data.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < data.size());
    put_big_endian(stream, zlib_adler32(data.data(), data.size()));
    return stream;
}

}  // namespace

RgbaPicture blank_rgba_picture(int width, int height) {
    RgbaPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                          0);
    return picture;
}

uint32_t png_crc32(const uint8_t* bytes, std::size_t length) {
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) c = crc_table()[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t zlib_adler32(const uint8_t* bytes, std::size_t length) {
    constexpr uint32_t MODULUS = 65521;
    uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < length; ++i) {
        a = (a + bytes[i]) % MODULUS;
        b = (b + a) % MODULUS;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> encode_png(const RgbaPicture& picture) {
    std::vector<uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put_big_endian(header, static_cast<uint32_t>(picture.width));
    put_big_endian(header, static_cast<uint32_t>(picture.height));
    header.push_back(8);  // bit depth
    header.push_back(6);  // colour type: RGB with alpha
    header.push_back(0);  // compression: deflate
    header.push_back(0);  // filter method: adaptive, of which only type 0 is used
    header.push_back(0);  // interlace: none
    put_chunk(file, "IHDR", header);
    put_chunk(file, "IDAT", zlib_stored(filtered_rows(picture)));
    put_chunk(file, "IEND", {});
    return file;
}

bool write_png(const RgbaPicture& picture, const char* path) {
    std::vector<uint8_t> bytes = encode_png(picture);
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && whole;
}

}  // namespace tarvolin
