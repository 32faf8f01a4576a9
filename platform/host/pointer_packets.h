// Host pointer positions as PS/2 pointing-device packets. A host backend
// knows where the host pointer is; the system expects relative moves. Sending
// the difference from the last reported position keeps the system's pointer
// exactly under the host's, since both clamp to the same screen.
#pragma once

#include <cstdint>
#include <vector>

namespace brimsett {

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

// The system moves its pointer by one pixel for each arrow key it reads from
// the console (0, then 48h up, 4Bh left, 4Dh right or 50h down), clamped to
// the screen, and reports both buttons up. Called as the system reads the
// key's scan code, this makes the same move in the report, so that the report
// stays where the system's pointer is and the next host position is measured
// from there: the difference sent then puts the system's pointer under the
// host's again. False, with the report unchanged, for any other scan code.
bool follow_arrow_key(PointerReport& report, uint8_t scan_code);

}  // namespace brimsett
