/*
 * Turns absolute pointer positions into relative three-byte packets, measuring each move from the
 * PointerReport that holds what was last told. report_pointer sends the difference and advances
 * the report; follow_arrow_key moves the report by one pixel without a packet.
 */
#include <brimsett/platform/host/pointer_packets.h>

#include <algorithm>
#include <cstdlib>

#include <brimsett/platform/screen.h>

namespace brimsett {

namespace {

// Moves are kept to ±127 so that a packet never needs the -128 corner case.
constexpr int LARGEST_STEP = 127;

constexpr uint8_t ALWAYS_SET = 0x08;
constexpr uint8_t X_NEGATIVE = 0x10;
constexpr uint8_t Y_NEGATIVE = 0x20;

PointerPacket make_packet(int dx, int up, uint8_t buttons) {
    uint8_t status = static_cast<uint8_t>(ALWAYS_SET | (buttons & 0x07));
    if (dx < 0) status |= X_NEGATIVE;
    if (up < 0) status |= Y_NEGATIVE;
    // The low eight bits are two's complement: -5 is sent as FBh with its sign bit set in the
    // status.
    return {status, static_cast<uint8_t>(dx & 0xFF), static_cast<uint8_t>(up & 0xFF)};
}

}  // namespace

void report_pointer(PointerReport& report, int x, int y, uint8_t buttons,
                    std::vector<PointerPacket>& packets) {
    x = std::clamp(x, 0, SCREEN_WIDTH - 1);
    y = std::clamp(y, 0, SCREEN_HEIGHT - 1);
    int dx = x - report.x;
    int dy = y - report.y;
    if (dx == 0 && dy == 0 && buttons == report.buttons) return;

    int longest = std::max(std::abs(dx), std::abs(dy));
    // Rounds up, so a move of 300 takes 3 packets of 100; at least one is sent, for a change of
    // buttons alone.
    int steps = std::max(1, (longest + LARGEST_STEP - 1) / LARGEST_STEP);
    // Step i moves to the i-th of steps even divisions of the way, so the
    // parts add up to the whole move exactly.
    for (int i = 0; i < steps; ++i) {
        int step_x = dx * (i + 1) / steps - dx * i / steps;
        int step_y = dy * (i + 1) / steps - dy * i / steps;
        // Screen y grows downwards but the packet counts up, hence the minus.
        packets.push_back(make_packet(step_x, -step_y, buttons));
    }
    report.x = static_cast<int16_t>(x);
    report.y = static_cast<int16_t>(y);
    report.buttons = buttons;
}

bool follow_arrow_key(PointerReport& report, uint8_t scan_code) {
    int dx = 0, dy = 0;
    switch (scan_code) {
        case 0x48:
            dy = -1;
            break;
        case 0x4B:
            dx = -1;
            break;
        case 0x4D:
            dx = 1;
            break;
        case 0x50:
            dy = 1;
            break;
        default:
            return false;
    }
    report.x = static_cast<int16_t>(std::clamp(report.x + dx, 0, SCREEN_WIDTH - 1));
    report.y = static_cast<int16_t>(std::clamp(report.y + dy, 0, SCREEN_HEIGHT - 1));
    // A button still held now differs from the report, so the next report_pointer sends it again.
    report.buttons = 0;
    return true;
}

}  // namespace brimsett
