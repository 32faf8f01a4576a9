// Program API.
// The screen the system draws on: display mode 101h, 640 × 480 pixels of
// one byte each. Its one definition, for the toolkit and every backend.
#pragma once

#include <cstdint>

namespace brimsett {

constexpr int16_t SCREEN_WIDTH = 640;
constexpr int16_t SCREEN_HEIGHT = 480;

}  // namespace brimsett
