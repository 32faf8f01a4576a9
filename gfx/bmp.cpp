#include <brimsett/gfx/bmp.h>

#include <cstdint>
#include <cstring>
#include <string>

#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/dos.h>

// The layout, every field little-endian:
//
//   offset size field                 read                   written
//      0    2  signature "BM"         must be "BM"           "BM"
//      2    4  file size              ignored                918 + height × row bytes
//      6    4  two reserved words     ignored                0
//     10    4  offset of pixel data   ignored                918
//     14    4  header size            must be 40             40
//     18    4  width                  low 16 bits            width
//     22    4  height                 not negative, low 16   height
//     26    2  planes                 must be 1              1
//     28    2  bits per pixel         1 to 8                 8
//     30    4  compression            must be 0              0
//     34   12  image size, resolutions ignored               0
//     46    4  colours used           0: 2 ^ bits per pixel  216
//     50    4  important colours      ignored                0
//     54       palette, 4 bytes each  skipped                the colour cube
//              pixel rows, bottom row first, each padded to a multiple of 4 bytes
//
// The reader takes the rows to begin right after the palette; the offset of
// the pixel data is not used to seek.

namespace brimsett {

static constexpr uint32_t INFO_HEADER_SIZE = 40;
static constexpr uint32_t CUBE_COLOURS = 216;
static constexpr uint32_t HEADERS_AND_PALETTE = 14 + INFO_HEADER_SIZE + 4 * CUBE_COLOURS;  // 918

// ---- Reading ------------------------------------------------------------------------

// Little-endian fields read one byte at a time. Each reports false when the
// file ends inside the field.
static bool read_field(std::FILE* file, int bytes, uint32_t* value) {
    *value = 0;
    for (int i = 0; i < bytes; ++i) {
        int byte = std::getc(file);
        if (byte == EOF) return false;
        *value |= static_cast<uint32_t>(byte) << (8 * i);
    }
    return true;
}

static bool skip_bytes(std::FILE* file, uint64_t count) {
    for (; count > 0; --count)
        if (std::getc(file) == EOF) return false;
    return true;
}

// Refused beyond what the format itself rules out, because the picture could
// not be held, decoded or drawn from: a header that ends early, 0 bits per
// pixel, and a width or height whose low 16 bits are 0 or negative or that
// make more pixels than a memory bitmap holds (65,535). A picture of no
// pixels is refused rather than given empty, so that every picture the system
// holds has pixels to draw; a caller treats it as a file that isn't there. A
// file that ends inside its palette or its rows still gives a bitmap; the
// pixels it leaves unread are TRANSPARENT_INDEX, so nothing stale ever shows.
Bitmap* read_bmp(std::FILE* file) {
    if (std::getc(file) != 'B') return nullptr;
    if (std::getc(file) != 'M') return nullptr;
    uint32_t ignored, header_size, width, height, planes, bits_per_pixel, compression, colours;
    if (!read_field(file, 4, &ignored)) return nullptr;  // file size
    if (!read_field(file, 4, &ignored)) return nullptr;  // reserved words
    if (!read_field(file, 4, &ignored)) return nullptr;  // offset of pixel data
    if (!read_field(file, 4, &header_size) || header_size != INFO_HEADER_SIZE) return nullptr;
    if (!read_field(file, 4, &width) || !read_field(file, 4, &height)) return nullptr;
    if (static_cast<int32_t>(height) < 0) return nullptr;  // rows stored top row first
    if (!read_field(file, 2, &planes) || planes != 1) return nullptr;
    if (!read_field(file, 2, &bits_per_pixel)) return nullptr;
    if (!read_field(file, 4, &compression) || compression != 0) return nullptr;
    if (!read_field(file, 4, &ignored)) return nullptr;  // image size
    if (!read_field(file, 4, &ignored)) return nullptr;  // horizontal resolution
    if (!read_field(file, 4, &ignored)) return nullptr;  // vertical resolution
    if (!read_field(file, 4, &colours)) return nullptr;  // colours used
    if (!read_field(file, 4, &ignored)) return nullptr;  // important colours
    if (bits_per_pixel == 0 || bits_per_pixel > 8) return nullptr;
    if (colours == 0) colours = 1u << bits_per_pixel;

    auto columns = static_cast<int16_t>(width);
    auto rows = static_cast<int16_t>(height);
    if (columns <= 0 || rows <= 0 || int32_t{columns} * rows > 0xFFFF) return nullptr;

    Bitmap* bitmap = create_bitmap(columns, rows);
    std::memset(bitmap->pixels, TRANSPARENT_INDEX, std::size_t(columns) * std::size_t(rows));
    if (!skip_bytes(file, uint64_t{4} * colours)) return bitmap;  // the palette

    int pixels_per_byte = 8 / static_cast<int>(bits_per_pixel);
    int32_t row_bytes = ((columns + pixels_per_byte - 1) / pixels_per_byte + 3) / 4 * 4;
    for (int16_t r = 0; r < rows; ++r) {
        int32_t offset = pixel_offset(bitmap, 0, static_cast<int16_t>(rows - 1 - r));
        for (int32_t j = 0; j < row_bytes; ++j) {
            int byte = std::getc(file);
            if (byte == EOF) return bitmap;
            for (int k = 0; k < pixels_per_byte && j * pixels_per_byte + k < columns; ++k) {
                put_next_pixel(bitmap, &offset,
                               static_cast<uint16_t>(byte >> (8 - bits_per_pixel)));
                byte = (byte << bits_per_pixel) & 0xFF;
            }
        }
    }
    return bitmap;
}

Bitmap* load_bmp(const char* path) {
    std::FILE* file = open_dos_file(path, "rb");
    if (file == nullptr) return nullptr;
    Bitmap* bitmap = read_bmp(file);
    std::fclose(file);
    return bitmap;
}

// ---- Writing ------------------------------------------------------------------------

static uint8_t* put_field(uint8_t* at, int bytes, uint32_t value) {
    for (int i = 0; i < bytes; ++i) *at++ = static_cast<uint8_t>(value >> (8 * i));
    return at;
}

// One row of pixels with its padding; the widest bitmap has 32,767 pixels.
static uint8_t row_buffer[0x8000];

void write_bmp(const Bitmap* bitmap, std::FILE* file) {
    int16_t columns = bitmap->width > 0 ? bitmap->width : 0;
    int16_t rows = bitmap->height > 0 ? bitmap->height : 0;
    int32_t row_bytes = (columns + 3) / 4 * 4;

    uint8_t header[HEADERS_AND_PALETTE];
    uint8_t* at = header;
    *at++ = 'B';
    *at++ = 'M';
    at = put_field(at, 4, HEADERS_AND_PALETTE + static_cast<uint32_t>(rows * row_bytes));
    at = put_field(at, 2, 0);                    // reserved
    at = put_field(at, 2, 0);                    // reserved
    at = put_field(at, 4, HEADERS_AND_PALETTE);  // offset of pixel data
    at = put_field(at, 4, INFO_HEADER_SIZE);
    at = put_field(at, 4, static_cast<uint32_t>(int32_t{bitmap->width}));
    at = put_field(at, 4, static_cast<uint32_t>(int32_t{bitmap->height}));
    at = put_field(at, 2, 1);  // planes
    at = put_field(at, 2, 8);  // bits per pixel
    at = put_field(at, 4, 0);  // compression
    at = put_field(at, 4, 0);  // image size
    at = put_field(at, 4, 0);  // horizontal resolution
    at = put_field(at, 4, 0);  // vertical resolution
    at = put_field(at, 4, CUBE_COLOURS);
    at = put_field(at, 4, 0);  // important colours
    // The colour cube in index order, blue fastest; each entry blue, green,
    // red, 0. Index 216, the transparent one, has no entry.
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            for (int k = 0; k < 6; ++k) {
                *at++ = static_cast<uint8_t>(255 - 51 * k);
                *at++ = static_cast<uint8_t>(255 - 51 * j);
                *at++ = static_cast<uint8_t>(255 - 51 * i);
                *at++ = 0;
            }
        }
    }
    std::fwrite(header, 1, sizeof header, file);

    std::memset(row_buffer, 0, sizeof row_buffer);  // the pad bytes stay 0
    for (int16_t r = 0; r < rows; ++r) {
        int32_t offset = pixel_offset(bitmap, 0, static_cast<int16_t>(rows - 1 - r));
        for (int16_t x = 0; x < columns; ++x)
            row_buffer[x] = static_cast<uint8_t>(get_next_pixel(bitmap, &offset));
        std::fwrite(row_buffer, 1, static_cast<std::size_t>(row_bytes), file);
    }
}

// The picture goes to a file of its own first, which takes the place of the
// file at path only once every byte is written and on the disk: a full disk
// or a failing write leaves the old file as it was, or no file, never a
// picture cut short.
void save_bmp(const Bitmap* bitmap, const char* path) {
    std::string new_file;
    std::FILE* file = open_replacement_dos_file(path, "wb", &new_file);
    if (file == nullptr) return;
    write_bmp(bitmap, file);
    bool written = std::ferror(file) == 0 && flush_dos_file(file);
    if (std::fclose(file) != 0) written = false;
    if (!written || !replace_dos_file(new_file.c_str(), path)) remove_dos_file(new_file.c_str());
}

}  // namespace brimsett
