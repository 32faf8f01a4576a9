// Host pointer positions as packets: decoded the way the system decodes
// them, the packets must add up to the clamped move, each within one packet's
// reach, with the status bits a PS/2 mouse sets.
#include <brimsett/platform/host/pointer_packets.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace brimsett {

namespace {

struct Move {
    int dx, dy;  // screen pixels, y down
};

// The system's reading of a packet: X as a signed byte, minus Y as a signed byte.
Move decode(const PointerPacket& packet) {
    return {static_cast<int8_t>(packet.x_data), -static_cast<int8_t>(packet.y_data)};
}

Move total(const std::vector<PointerPacket>& packets) {
    Move sum{0, 0};
    for (const PointerPacket& packet : packets) {
        Move move = decode(packet);
        sum.dx += move.dx;
        sum.dy += move.dy;
    }
    return sum;
}

void expect_well_formed(const std::vector<PointerPacket>& packets, uint8_t buttons) {
    for (const PointerPacket& packet : packets) {
        Move move = decode(packet);
        EXPECT_LE(std::max(std::abs(move.dx), std::abs(move.dy)), 127);
        EXPECT_EQ(packet.status & 0x08, 0x08);
        EXPECT_EQ(packet.status & 0x07, buttons);
        EXPECT_EQ((packet.status & 0x10) != 0, static_cast<int8_t>(packet.x_data) < 0);
        EXPECT_EQ((packet.status & 0x20) != 0, static_cast<int8_t>(packet.y_data) < 0);
        EXPECT_EQ(packet.status & 0xC0, 0);  // never an overflow
    }
}

TEST(PointerPackets, LongMoveIsSplitIntoPacketsOfAtMost127) {
    PointerReport report;
    std::vector<PointerPacket> packets;
    report_pointer(report, 300, 0, 0, packets);
    ASSERT_EQ(packets.size(), 3u);
    expect_well_formed(packets, 0);
    EXPECT_EQ(total(packets).dx, 300);
    EXPECT_EQ(report.x, 300);

    packets.clear();
    report_pointer(report, 0, 0, 0, packets);
    expect_well_formed(packets, 0);
    EXPECT_EQ(total(packets).dx, -300);
    EXPECT_EQ(packets[0].status, 0x18);  // X sign
}

TEST(PointerPackets, DownwardMoveIsNegativeYData) {
    PointerReport report;
    std::vector<PointerPacket> packets;
    report_pointer(report, 0, 10, 0, packets);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].status, 0x28);  // Y sign: moving down
    EXPECT_EQ(packets[0].y_data, 0xF6);
    EXPECT_EQ(packets[0].x_data, 0x00);
}

struct ClampCase {
    int from_x, from_y, to_x, to_y;
    int reported_x, reported_y;
};

class PointerPacketsClamp : public testing::TestWithParam<ClampCase> {};

TEST_P(PointerPacketsClamp, PositionIsClampedToTheScreen) {
    const ClampCase& c = GetParam();
    PointerReport report;
    std::vector<PointerPacket> packets;
    report_pointer(report, c.from_x, c.from_y, 0, packets);
    packets.clear();
    report_pointer(report, c.to_x, c.to_y, 0, packets);
    expect_well_formed(packets, 0);
    Move sum = total(packets);
    EXPECT_EQ(report.x, c.reported_x);
    EXPECT_EQ(report.y, c.reported_y);
    EXPECT_EQ(sum.dx, c.reported_x - std::clamp(c.from_x, 0, 639));
    EXPECT_EQ(sum.dy, c.reported_y - std::clamp(c.from_y, 0, 479));
}

INSTANTIATE_TEST_SUITE_P(Edges, PointerPacketsClamp,
                         testing::Values(ClampCase{10, 10, -50, 1000, 0, 479},
                                         ClampCase{600, 0, 5000, -3, 639, 0},
                                         ClampCase{0, 0, 639, 479, 639, 479},
                                         ClampCase{320, 240, 319, 241, 319, 241},
                                         ClampCase{639, 479, -1, -1, 0, 0}));

TEST(PointerPackets, PressingPastTheEdgeSendsOnlyTheButtonChange) {
    PointerReport report;
    std::vector<PointerPacket> packets;
    report_pointer(report, -20, -20, 0, packets);
    EXPECT_TRUE(packets.empty());  // still at (0, 0)
    report_pointer(report, -30, 5, 0x01, packets);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].status, 0x29);  // left button, moving down
    EXPECT_EQ(decode(packets[0]).dy, 5);
}

TEST(PointerPackets, ButtonChangeWithoutMoveIsOnePacket) {
    PointerReport report;
    std::vector<PointerPacket> packets;
    report_pointer(report, 100, 100, 0, packets);
    packets.clear();
    report_pointer(report, 100, 100, 0x02, packets);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].status, 0x0A);
    EXPECT_EQ(packets[0].x_data, 0);
    EXPECT_EQ(packets[0].y_data, 0);
    packets.clear();
    report_pointer(report, 100, 100, 0x02, packets);
    EXPECT_TRUE(packets.empty());
}

TEST(PointerPackets, ButtonsHeldGoWithEveryPacketOfADrag) {
    PointerReport report;
    std::vector<PointerPacket> packets;
    report_pointer(report, 639, 479, 0x03, packets);
    EXPECT_EQ(packets.size(), 6u);  // 639 pixels at most 127 a packet
    expect_well_formed(packets, 0x03);
    EXPECT_EQ(total(packets).dx, 639);
    EXPECT_EQ(total(packets).dy, 479);
}

// ---- Arrow-key nudges ----------------------------------------------------------------

// The system's pointer as it moves for packets and arrow keys: each move
// added, then clamped to the screen.
struct SystemPointer {
    int x = 0, y = 0;
    void move(Move by) {
        x = std::clamp(x + by.dx, 0, 639);
        y = std::clamp(y + by.dy, 0, 479);
    }
    void take(const std::vector<PointerPacket>& packets) {
        for (const PointerPacket& packet : packets) move(decode(packet));
    }
};

struct ArrowKey {
    uint8_t scan_code;
    Move nudge;
};

const ArrowKey arrow_keys[] = {{0x48, {0, -1}}, {0x4B, {-1, 0}}, {0x4D, {1, 0}}, {0x50, {0, 1}}};

// From the middle, each edge and each corner, nudges in every direction
// (three of each, so that some push against an edge), each followed by host
// moves: the report stays where the system's pointer is, and the next host
// position puts the system's pointer exactly under the host's.
TEST(PointerNudges, NextHostMovePutsTheSystemsPointerUnderTheHostsAgain) {
    const Move starts[] = {{320, 240}, {0, 240}, {639, 240}, {320, 0},  {320, 479},
                           {0, 0},     {639, 0}, {0, 479},   {639, 479}};
    for (Move start : starts) {
        for (const ArrowKey& key : arrow_keys) {
            PointerReport report;
            SystemPointer system;
            std::vector<PointerPacket> packets;
            report_pointer(report, start.dx, start.dy, 0x01, packets);
            system.take(packets);
            for (int i = 0; i < 3; ++i) {
                ASSERT_TRUE(follow_arrow_key(report, key.scan_code));
                system.move(key.nudge);
                EXPECT_EQ(report.x, system.x) << "from " << start.dx << ", " << start.dy;
                EXPECT_EQ(report.y, system.y) << "from " << start.dx << ", " << start.dy;
                EXPECT_EQ(report.buttons, 0) << "the system's nudge reports the buttons up";
            }
            // Back to where the host pointer stayed, then somewhere else.
            for (Move host : {start, Move{100, 50}}) {
                packets.clear();
                report_pointer(report, host.dx, host.dy, 0, packets);
                system.take(packets);
                EXPECT_EQ(system.x, host.dx) << "from " << start.dx << ", " << start.dy;
                EXPECT_EQ(system.y, host.dy) << "from " << start.dx << ", " << start.dy;
            }
        }
    }
}

TEST(PointerNudges, OtherScanCodesLeaveTheReport) {
    PointerReport report;
    std::vector<PointerPacket> packets;
    report_pointer(report, 10, 20, 0x01, packets);
    for (uint8_t scan_code : {0x3B, 0x47, 0x49, 0x4C, 0x4F, 0x51}) {
        EXPECT_FALSE(follow_arrow_key(report, scan_code));
        EXPECT_EQ(report.x, 10);
        EXPECT_EQ(report.y, 20);
        EXPECT_EQ(report.buttons, 0x01);
    }
}

}  // namespace

}  // namespace brimsett
