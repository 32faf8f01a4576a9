// The pointing device and the software pointer: packets and arrow keys move a
// tracked position and queue raw samples; the main flow draws the pointer at
// the latest of them and turns them into pointer events.
#pragma once

#include <cstdint>

namespace brimsett {

struct Bitmap;

// ---- Records -----------------------------------------------------------------

// A raw pointer position as the device or the arrow keys report it.
struct PointerSample {
    int16_t x;       // tracked x after the move, 0 to 639
    int16_t y;       // tracked y after the move, 0 to 479
    uint16_t left;   // non-zero while the left button is down
    uint16_t right;  // non-zero while the right button is down
};

// A pointer event as the window system reads it.
struct PointerEvent {
    int16_t x;         // screen x of the pointer
    int16_t y;         // screen y of the pointer
    uint16_t buttons;  // bit 0 left button down, bit 1 right button down
};

// ---- Set-up and the device -----------------------------------------------------

// Creates the raw sample queue and the event queue, keeps image (top-left
// pixel at the hot spot, TRANSPARENT_INDEX transparent) and creates the
// save-under at its size, filled from the screen. A null or empty image gives
// an invisible pointer whose events still flow. Called once, by open_display,
// after the mode is set.
void init_pointer(Bitmap* image);
// Switches the pointing device on: reset, 3-byte packets, the handler,
// 100 reports a second, enable. Nothing is tested; without a device the
// arrow keys still move the pointer.
void enable_pointing_device();
// Switches the pointing device off (interrupt 15h, C200h, BH = 0).
void disable_pointing_device();
// The device handler: called by the BIOS once per packet, at any moment of
// the main flow. It never draws; it only moves the pointer by the packet.
void pointing_device_callback(uint16_t status, uint16_t x_data, uint16_t y_data, uint16_t zero);

// ---- Moving and drawing --------------------------------------------------------

// Moves the tracked position by (dx, dy), clamped to the screen, and queues
// the sample with the button states (dropped when the queue is full). Called
// by the device handler and by the main flow for the arrow keys; a call that
// arrives while another is in progress is applied by that other call before
// it returns, so neither producer ever sees the other half done.
void move_pointer(int16_t dx, int16_t dy, uint16_t left, uint16_t right);
// Main flow only. Takes the pointer off the screen, turns every queued sample
// into an event, and draws the pointer again at the last sample's position.
void update_pointer();
// Called after drawing the rectangle on the screen: redraws the pointer when
// the rectangle met it or when the pointer has moved since it was drawn.
void check_pointer_overlap(int16_t x, int16_t y, int16_t width, int16_t height);
// 1 with the oldest pointer event in *event, 0 when none is waiting. Brings the
// pointer up to date first when it has moved.
int16_t read_pointer_event(PointerEvent* event);

// ---- What the pointer-safe drawing reads ---------------------------------------

// Where the pointer image is drawn on the screen and where the save-under was
// taken; (0, 0) until the first sample is drawn.
int16_t pointer_drawn_x();
int16_t pointer_drawn_y();
// The screen pixels under the drawn pointer, without the pointer; null for an
// invisible pointer. Drawing on the screen mirrors into it at
// (x − drawn x, y − drawn y).
Bitmap* pointer_save_under();

}  // namespace brimsett
