// The check every window-system, widget and whole-program suite makes after
// a change: the screen equals what a full repaint of the window tree paints
// on a cleared screen, so whatever the change covered or uncovered has been
// drawn again.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace brimsett {

// The colour the screen is cleared to before the full repaint; a pixel the
// repaint leaves alone keeps it and so shows as a difference.
constexpr unsigned char CLEARED_BEFORE_REPAINT = 213;

// Compares the screen with a full repaint of the root, which is left on the
// screen. On a difference both screens are written as BMP files beside the
// test binary, named after the test and the label, and the failure names
// them.
::testing::AssertionResult screen_is_full_repaint(const std::string& label = "screen");

}  // namespace brimsett
