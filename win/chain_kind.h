// What painting knows of each window's handler chain: whether a paint of an
// empty region may be seen by it (window.h, declare_drawing_handler). The
// handler module tells the tree when a chain changes; the tree keeps the
// count of such chains in each subtree.
#pragma once

#include <brimsett/win/window.h>

#include <cstdint>

namespace brimsett {

// The window's chain is now of this ChainKind: the window and its
// ancestors' watcher counts follow.
void note_chain_changed(Window* window, uint16_t kind);

}  // namespace brimsett
