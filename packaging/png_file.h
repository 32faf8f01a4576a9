// PNG files of 8-bit RGBA pictures, as desktops want their icons. The image
// data is stored without compression (deflate's stored blocks): icons are a
// few kilobytes at most, and the format needs no library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvolin {

// ---- Pictures --------------------------------------------------------------

// Four bytes a pixel, red, green, blue and alpha (0 transparent, 255 opaque),
// rows top first without gaps.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width × height × 4 bytes
};

RgbaPicture blank_rgba_picture(int width, int height);

// ---- Files -------------------------------------------------------------------

// The whole file: signature, IHDR (colour type 6, 8 bits a sample, no
// interlace), one IDAT of a zlib stream of stored blocks holding each row
// after filter type 0, and IEND.
std::vector<uint8_t> encode_png(const RgbaPicture& picture);
// Writes encode_png's bytes; false when the file can't be written whole.
bool write_png(const RgbaPicture& picture, const char* path);

// ---- Checksums ---------------------------------------------------------------

// CRC-32 of PNG chunks (polynomial EDB88320h, reflected, starting from and
// finished with all ones).
uint32_t png_crc32(const uint8_t* bytes, std::size_t length);
// Adler-32 of a zlib stream's uncompressed data.
uint32_t zlib_adler32(const uint8_t* bytes, std::size_t length);

}  // namespace tarvolin
