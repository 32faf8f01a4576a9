// The raw primitives on memory bitmaps and on the screen, beside memset and
// memcpy of the same bytes (the memory's own limit) and beside SDL2's 8-bit
// blitters doing the same work on surfaces of the same size.
//
// Every drawing covers 320 × 200 = 64,000 pixels, the largest memory bitmap
// of that shape. On the screen it lies at (160, 140), so that its rows cross
// the ends of display windows.
#include "bench/primitives_bench.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/port/video_card.h>

#include "bench/figure_table.h"
#include "bench/timings.h"

namespace tarvolin {
using namespace brimsett;

namespace {

constexpr int16_t WIDTH = 320;
constexpr int16_t HEIGHT = 200;
constexpr int PIXELS = WIDTH * HEIGHT;
constexpr int16_t SCREEN_X = 160;
constexpr int16_t SCREEN_Y = 140;
constexpr int16_t TILE_SIZE = 32;  // the tiled source is 32 × 32
constexpr uint16_t COLOUR = 37;

// ---- The inputs, the same for ours and SDL's -----------------------------------

// Random pixels, one in four of them transparent, so that most words of eight
// hold both kinds: the hardest case for a keyed copy, ours and SDL's.
std::vector<uint8_t> keyed_pixels(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels(static_cast<std::size_t>(count));
    for (uint8_t& pixel : pixels)
        pixel = random() % 4 == 0 ? TRANSPARENT_INDEX : static_cast<uint8_t>(random() % 216);
    return pixels;
}

// Random bits, half of them ink.
std::vector<uint8_t> mask_bits(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bits(PIXELS / 8);
    for (uint8_t& byte : bits) byte = static_cast<uint8_t>(random());
    return bits;
}

Bitmap* memory_bitmap(int16_t width, int16_t height, const std::vector<uint8_t>& pixels) {
    Bitmap* bitmap = create_bitmap(width, height);
    std::memcpy(bitmap->pixels, pixels.data(), pixels.size());
    return bitmap;
}

// The picture drawn on by the memory benchmarks, and their sources.
struct Inputs {
    Bitmap* target;
    Bitmap* picture;   // 320 × 200, keyed
    Bitmap* tile;      // 32 × 32, keyed
    MonoBitmap* mask;  // 320 × 200
    std::vector<uint8_t> picture_pixels, tile_pixels, bits;
};

const Inputs& inputs() {
    static const Inputs made = [] {
        Inputs in;
        in.picture_pixels = keyed_pixels(PIXELS, 1);
        in.tile_pixels = keyed_pixels(TILE_SIZE * TILE_SIZE, 2);
        in.bits = mask_bits(3);
        in.target = memory_bitmap(WIDTH, HEIGHT, std::vector<uint8_t>(PIXELS, 5));
        in.picture = memory_bitmap(WIDTH, HEIGHT, in.picture_pixels);
        in.tile = memory_bitmap(TILE_SIZE, TILE_SIZE, in.tile_pixels);
        in.mask = create_mono_bitmap(WIDTH, HEIGHT);
        std::memcpy(in.mask->bits, in.bits.data(), in.bits.size());
        return in;
    }();
    return made;
}

// Puts the emulated card in the given granularity and hands its window to the
// bitmaps as open_display does.
void use_display(uint16_t granularity_kb) {
    VideoCardSettings card;
    card.granularity_kb = granularity_kb;
    fake_set_video(card);
    // The test double keeps every BIOS call as text; the machine the game
    // runs on does no such thing, so neither does the benchmark.
    set_bios_call_hook(nullptr);
    DisplayWindow window;
    window.bytes_per_scan_line = card.bytes_per_scan_line;
    window.granularity = uint32_t{granularity_kb} * 1024;
    window.size = uint32_t{card.window_size_kb} * 1024;
    window.segment = card.window_segment;
    window.position = 0;
    set_display_window(window);
}

// ---- Ours ------------------------------------------------------------------------

enum class Operation { fill, xor_rect, copy, tile, mono };

const char* const OPERATION_NAMES[] = {"fill", "xor", "keyed copy", "tile", "mono"};

void draw(Operation operation, Bitmap* target, int16_t x, int16_t y) {
    const Inputs& in = inputs();
    switch (operation) {
        case Operation::fill:
            fill_rect_raw(target, x, y, WIDTH, HEIGHT, COLOUR);
            break;
        case Operation::xor_rect:
            xor_rect_raw(target, x, y, WIDTH, HEIGHT, 0xFF);
            break;
        case Operation::copy:
            copy_bitmap_raw(target, x, y, WIDTH, HEIGHT, in.picture, 0, 0);
            break;
        case Operation::tile:
            tile_bitmap_raw(target, x, y, WIDTH, HEIGHT, in.tile, 0, 0, TILE_SIZE, TILE_SIZE, 0, 0);
            break;
        case Operation::mono:
            draw_mono_raw(target, x, y, WIDTH, HEIGHT, in.mask, 0, 0, COLOUR);
            break;
    }
}

// Where a primitive draws: a memory bitmap, or the screen at a granularity.
struct Place {
    const char* name;
    uint16_t granularity_kb;  // 0 for the memory bitmap
};

const Place PLACES[] = {{"memory", 0}, {"screen 64 KB", 64}, {"screen 4 KB", 4}};

std::string ours_name(Operation operation, const Place& place) {
    return std::string("ours/") + OPERATION_NAMES[int(operation)] + "/" + place.name;
}

void register_ours(Operation operation, const Place& place) {
    benchmark::RegisterBenchmark(ours_name(operation, place).c_str(),
                                 [operation, place](benchmark::State& state) {
                                     Bitmap* target = inputs().target;
                                     int16_t x = 0, y = 0;
                                     if (place.granularity_kb != 0) {
                                         use_display(place.granularity_kb);
                                         target = screen_bitmap();
                                         x = SCREEN_X;
                                         y = SCREEN_Y;
                                     }
                                     for (auto _ : state) {
                                         draw(operation, target, x, y);
                                         benchmark::ClobberMemory();
                                     }
                                 });
}

// ---- The memory's limit ------------------------------------------------------------

void register_memory_limits() {
    static std::vector<uint8_t> from(PIXELS, 9), to(PIXELS, 5);
    benchmark::RegisterBenchmark("memset", [](benchmark::State& state) {
        for (auto _ : state) {
            std::memset(to.data(), COLOUR, to.size());
            benchmark::ClobberMemory();
        }
    });
    benchmark::RegisterBenchmark("memcpy", [](benchmark::State& state) {
        for (auto _ : state) {
            std::memcpy(to.data(), from.data(), to.size());
            benchmark::ClobberMemory();
        }
    });
    // The same bytes as the screen's rows hold them: 200 memsets of 320
    // bytes, 640 bytes apart. This is the limit for a rectangle of the screen.
    static std::vector<uint8_t> screen(640 * 480, 5);
    benchmark::RegisterBenchmark("memset/rows", [](benchmark::State& state) {
        // A length the compiler can't see, so that each row is the C
        // library's memset, as in the fill, rather than an inlined expansion.
        std::size_t width = WIDTH;
        benchmark::DoNotOptimize(width);
        for (auto _ : state) {
            for (int row = 0; row < HEIGHT; ++row)
                std::memset(&screen[std::size_t(SCREEN_Y + row) * 640 + SCREEN_X], COLOUR, width);
            benchmark::ClobberMemory();
        }
    });
}

// ---- SDL2's blitters -----------------------------------------------------------------

// One palette for every surface, so that SDL blits 8-bit to 8-bit without a
// colour map; its colours are all different, so that the mask's two colours
// map to exactly one index each.
SDL_Palette* shared_palette() {
    static SDL_Palette* palette = [] {
        SDL_Palette* made = SDL_AllocPalette(256);
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i)
            colours[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i),
                          static_cast<Uint8>(i * 7), 255};
        SDL_SetPaletteColors(made, colours, 0, 256);
        return made;
    }();
    return palette;
}

SDL_Surface* surface(int width, int height, const std::vector<uint8_t>* pixels) {
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_SetSurfacePalette(made, shared_palette());
    for (int row = 0; row < height; ++row) {
        auto* line = static_cast<uint8_t*>(made->pixels) + row * made->pitch;
        if (pixels != nullptr)
            std::memcpy(line, pixels->data() + row * width, static_cast<std::size_t>(width));
        else
            std::memset(line, 5, static_cast<std::size_t>(width));
    }
    return made;
}

SDL_Surface* keyed(SDL_Surface* source) {
    SDL_SetColorKey(source, SDL_TRUE, TRANSPARENT_INDEX);
    return source;
}

// The mask as a 1-bit surface: clear bits are colour 0, the key; set bits are
// colour 1, whose colour is that of index COLOUR. Rows of 320 bits are whole
// bytes, so the layout is the mask's own.
SDL_Surface* mask_surface() {
    SDL_Surface* made =
        SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 1, SDL_PIXELFORMAT_INDEX1MSB);
    SDL_Color colours[2] = {shared_palette()->colors[0], shared_palette()->colors[COLOUR]};
    SDL_SetPaletteColors(made->format->palette, colours, 0, 2);
    const std::vector<uint8_t>& bits = inputs().bits;
    for (int row = 0; row < HEIGHT; ++row)
        std::memcpy(static_cast<uint8_t*>(made->pixels) + row * made->pitch,
                    bits.data() + row * (WIDTH / 8), WIDTH / 8);
    SDL_SetColorKey(made, SDL_TRUE, 0);
    return made;
}

std::string sdl_name(Operation operation, const Place& place) {
    return std::string("sdl/") + OPERATION_NAMES[int(operation)] + "/" + place.name;
}

// SDL's surface of the screen is 640 × 480 and the drawing lies where ours
// does; the memory surface is 320 × 200.
void register_sdl(Operation operation, const Place& place) {
    benchmark::RegisterBenchmark(
        sdl_name(operation, place).c_str(), [operation, place](benchmark::State& state) {
            bool screen = place.granularity_kb != 0;
            SDL_Surface* target =
                screen ? surface(640, 480, nullptr) : surface(WIDTH, HEIGHT, nullptr);
            SDL_Rect area{screen ? SCREEN_X : 0, screen ? SCREEN_Y : 0, WIDTH, HEIGHT};
            SDL_Surface* source = nullptr;
            if (operation == Operation::copy)
                source = keyed(surface(WIDTH, HEIGHT, &inputs().picture_pixels));
            if (operation == Operation::tile)
                source = keyed(surface(TILE_SIZE, TILE_SIZE, &inputs().tile_pixels));
            if (operation == Operation::mono) source = mask_surface();
            SDL_SetClipRect(target, &area);
            for (auto _ : state) {
                switch (operation) {
                    case Operation::fill:
                        SDL_FillRect(target, &area, COLOUR);
                        break;
                    case Operation::tile:
                        for (int y = 0; y < HEIGHT; y += TILE_SIZE) {
                            for (int x = 0; x < WIDTH; x += TILE_SIZE) {
                                SDL_Rect at{area.x + x, area.y + y, TILE_SIZE, TILE_SIZE};
                                SDL_BlitSurface(source, nullptr, target, &at);
                            }
                        }
                        break;
                    default: {
                        SDL_Rect at = area;
                        SDL_BlitSurface(source, nullptr, target, &at);
                        break;
                    }
                }
                benchmark::ClobberMemory();
            }
            if (source != nullptr) SDL_FreeSurface(source);
            SDL_FreeSurface(target);
        });
}

bool has_sdl_peer(Operation operation) {
    return operation != Operation::xor_rect;
}

// Fill and mono only write, so memset is their limit; the others read a
// source (or the target) as they write, as memcpy does.
const char* memory_limit(Operation operation) {
    return operation == Operation::fill || operation == Operation::mono ? "memset" : "memcpy";
}

const Operation OPERATIONS[] = {Operation::fill, Operation::xor_rect, Operation::copy,
                                Operation::tile, Operation::mono};

}  // namespace

void register_primitive_benchmarks() {
    register_memory_limits();
    for (Operation operation : OPERATIONS) {
        for (const Place& place : PLACES) {
            register_ours(operation, place);
            if (has_sdl_peer(operation)) register_sdl(operation, place);
        }
    }
}

// Memory bitmaps are held to SDL (at least as fast) and fills to memset
// (within 2 ×); the screen's figures show what the display window costs.
void print_primitive_figures() {
    print_section("Primitives, 320 × 200 pixels a call, time per call");
    for (Operation operation : OPERATIONS) {
        for (const Place& place : PLACES) {
            bool memory = place.granularity_kb == 0;
            std::string name = std::string(OPERATION_NAMES[int(operation)]) + ", " + place.name;
            double ours = median_ns(ours_name(operation, place));
            const char* limit = memory_limit(operation);
            double limit_time = median_ns(limit);
            Target limit_target = operation == Operation::fill ? at_most(2.0) : Target{};
            print_figure({name, format_duration(ours), std::string(limit) + " of 64,000 bytes",
                          format_duration(limit_time), ours / limit_time, limit_target});
            if (operation == Operation::fill && !memory) {
                double rows = median_ns("memset/rows");
                print_figure({name, format_duration(ours), "memset of the same 200 screen rows",
                              format_duration(rows), ours / rows, Target{}});
            }
            if (!has_sdl_peer(operation)) continue;
            double sdl = median_ns(sdl_name(operation, place));
            const char* blitter = operation == Operation::fill ? "SDL_FillRect"
                                  : operation == Operation::tile
                                      ? "SDL_BlitSurface, keyed, 70 tiles"
                                  : operation == Operation::mono ? "SDL_BlitSurface, 1-bit, keyed"
                                                                 : "SDL_BlitSurface, keyed";
            print_figure({name, format_duration(ours), blitter, format_duration(sdl), ours / sdl,
                          memory ? at_most(1.0) : Target{}});
        }
    }
}

}  // namespace tarvolin
