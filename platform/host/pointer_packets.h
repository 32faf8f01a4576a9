// Host pointer positions as PS/2 pointing-device packets. A host backend
// knows where the host pointer is; the system expects relative moves. Sending
// the difference from the last reported position keeps the system's pointer
// exactly under the host's, since both clamp to the same screen.
#pragma once

#include <cstdint>
#include <vector>

struct PointerPacket {
    uint8_t status;  // bit 0 left, bit 1 right, bit 2 middle, bit 3 set, bits 4/5 X/Y sign
    uint8_t x_data;  // signed move, right positive
    uint8_t y_data;  // signed move, up positive
};

// What has been reported so far, in screen coordinates (0..639, 0..479; the
// system's pointer starts at the top-left corner).
struct PointerReport {
    int16_t x = 0;
    int16_t y = 0;
    uint8_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

// Appends the packets that take the report to screen position (x, y),
// clamped to the screen, with these buttons: none when nothing changed, one
// with no movement when only the buttons changed, and for a long move as many
// packets of at most 127 pixels an axis as it needs, the move shared evenly
// among them. The buttons go with every packet.
void report_pointer(PointerReport& report, int x, int y, uint8_t buttons,
                    std::vector<PointerPacket>& packets);
