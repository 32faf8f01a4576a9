// The record of a label, its widget data: the toolkit's own, read by its
// suites and the game's; programs read a label through panel.h.
#pragma once

#include <cstdint>

#include <brimsett/widgets/panel.h>

namespace brimsett {

// Widget data of a label.
struct LabelData {
    char* text;       // the label's own copy, from xalloc, length plus the terminator
    uint16_t colour;  // colour index of the ink
    Font* font;
};

}  // namespace brimsett
