// A system font whose glyphs spell their own codes, so that text drawn on the
// screen can be read back: every printable ASCII character is an 8 × 4 cell
// whose top row holds the bits of its code, the most significant leftmost,
// and whose other rows are blank.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <brimsett/gfx/display.h>
#include <brimsett/platform/fake/fake_machine.h>

namespace tarvolin {
using namespace brimsett;

constexpr int CODE_FONT_WIDTH = 8;
constexpr int CODE_FONT_HEIGHT = 4;

// Writes the font where system_font looks for it, in the current directory.
inline void write_code_font() {
    std::string text = "STARTFONT 2.1\nFONTBOUNDINGBOX 8 4 0 0\n";
    for (int code = 0x20; code < 0x7F; code++) {
        char row[3];
        std::snprintf(row, sizeof row, "%02X", code);
        text += "STARTCHAR c\nENCODING " + std::to_string(code) + "\nBBX 8 4 0 0\nBITMAP\n" + row +
                "\n00\n00\n00\nENDCHAR\n";
    }
    text += "ENDFONT\n";
    std::filesystem::create_directories("brimsett.dat");
    std::ofstream("brimsett.dat/system.bdf", std::ios::binary) << text;
}

// Opens the display, without a pointer image, and writes the font.
inline void open_display_with_code_font() {
    open_display(nullptr);
    write_code_font();
}

// The characters whose top rows stand on screen row y from x on, read as
// ink where the pixel is of colour ink; stops at the first cell without ink.
inline std::string text_on_screen(int x, int y, uint8_t ink) {
    std::string text;
    for (; x + CODE_FONT_WIDTH <= 640; x += CODE_FONT_WIDTH) {
        int code = 0;
        for (int bit = 0; bit < CODE_FONT_WIDTH; bit++) {
            code = code << 1 | (fake_screen_pixel(x + bit, y) == ink ? 1 : 0);
        }
        if (code == 0) break;
        text += static_cast<char>(code);
    }
    return text;
}

}  // namespace tarvolin
