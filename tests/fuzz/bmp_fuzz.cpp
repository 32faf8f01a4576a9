// Fuzzes read_bmp with whatever bytes a picture file might hold. A picture
// that comes back must be one a memory bitmap can hold, and drawing from it
// with the raw primitives, as the game draws its cells and tiles its
// patterns, must stay within it. A refused file must leave nothing behind.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/bmp.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/machine.h>

using namespace brimsett;

// The readers run on the test double's machine.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    install_machine(fake_machine());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) return 0;
    Bitmap* picture = read_bmp(file);
    std::fclose(file);
    if (picture == nullptr) return 0;

    if (picture->width <= 0 || picture->height <= 0 ||
        int32_t{picture->width} * picture->height > 0xFFFF)
        __builtin_trap();
    // Every pixel is read, so that a buffer shorter than the size says shows.
    unsigned sum = 0;
    for (int32_t i = 0; i < int32_t{picture->width} * picture->height; ++i)
        sum += picture->pixels[i];

    // A board cell's 18 × 18 copy and a tile over a larger area, each from a
    // picture of any size.
    Bitmap* target = create_bitmap(40, 40);
    fill_rect_raw(target, 0, 0, 40, 40, sum & 0xFF);
    copy_bitmap_raw(target, 1, 1, 18, 18, picture, 0, 0);
    tile_bitmap_raw(target, 0, 0, 40, 40, picture, 0, 0, picture->width, picture->height, 3, 5);
    free_bitmap(target);
    free_bitmap(picture);
    return 0;
}
