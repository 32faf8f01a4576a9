// The host core under an adapter of the test's own: which console bytes are
// scan codes that nudge the pointer report, what the device hands over while
// it is off and after, which mode changes reach the adapter, and what
// installing the machine again puts back.
#include <brimsett/platform/host/host_machine.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <brimsett/platform/desktop.h>
#include <brimsett/platform/dos.h>
#include <brimsett/platform/machine.h>
#include <brimsett/platform/port/bios.h>

namespace brimsett {
namespace {

// What the core asked of the adapter.
struct Asked {
    int nudges = 0;
    std::vector<bool> pictures;  // each picture_shown, in order
};
Asked asked;

void nothing() {}
void no_call(const char*) {}
void note_picture(bool shown) {
    asked.pictures.push_back(shown);
}
void nudged() {
    ++asked.nudges;
}
// A read with nothing queued would wait for ever here.
void no_wait() {
    std::abort();
}
void no_title(const char*) {}
void no_close_handler(CloseHandler) {}
void no_exit(int) {
    std::abort();
}
void keep_nothing(const uint8_t*, std::size_t) {}
std::size_t nothing_kept(uint8_t*, std::size_t) {
    return 0;
}

void start();

const HostAdapter& adapter() {
    static const HostAdapter test_adapter = {
        "test", start,    no_call,  note_picture, nothing, no_wait, nothing,
        nudged, no_title, no_close_handler, no_exit, false,
    };
    return test_adapter;
}

void start() {
    start_host_core(adapter());
}

struct Packet {
    int dx, dy;
    uint16_t buttons;
};
std::vector<Packet> packets;

void keep_packet(uint16_t status, uint16_t x_data, uint16_t y_data, uint16_t) {
    packets.push_back({static_cast<int8_t>(x_data), -static_cast<int8_t>(y_data),
                       static_cast<uint16_t>(status & 0x07)});
}

class HostCore : public testing::Test {
   protected:
    void SetUp() override {
        asked = Asked{};
        packets.clear();
        MachineServices machine = host_machine(adapter());
        machine.kept_state = {keep_nothing, nothing_kept};
        install_machine(machine);
        pointing_device_set_handler(keep_packet);
        pointing_device_set_enabled(1);
    }
    static void type(std::vector<uint8_t> bytes) { host_console_bytes(bytes.data(), bytes.size()); }
};

// Only the byte after a 0 is a scan code: the letters H, K, M and P have the
// arrows' codes as their ASCII codes and move nothing; the arrows move the
// report by a pixel, clamped at the screen's edge, however the bytes of an
// extended key were put in.
TEST_F(HostCore, OnlyTheArrowsScanCodesNudgeTheReport) {
    type({'H', 'K', 'M', 'P'});
    type({0x00, 0x4D, 0x00, 0x50, 0x00});
    type({0x50});
    type({0x00, 0x4B, 0x4B, 0x00, 0x48});
    const struct {
        uint8_t byte;
        int x, y;
    } reads[] = {
        {'H', 0, 0},  {'K', 0, 0}, {'M', 0, 0},    {'P', 0, 0},  {0x00, 0, 0},
        {0x4D, 1, 0}, {0x00, 1, 0}, {0x50, 1, 1},  {0x00, 1, 1}, {0x50, 1, 2},
        {0x00, 1, 2}, {0x4B, 0, 2}, {0x4B, 0, 2},  {0x00, 0, 2}, {0x48, 0, 1},
    };
    for (const auto& read : reads) {
        ASSERT_EQ(console_key_waiting(), 0xFF);
        EXPECT_EQ(console_read_byte(), read.byte);
        EXPECT_EQ(host_pointer_report().x, read.x) << "after " << int(read.byte);
        EXPECT_EQ(host_pointer_report().y, read.y) << "after " << int(read.byte);
    }
    EXPECT_EQ(console_key_waiting(), 0x00);
    EXPECT_EQ(asked.nudges, 5);

    // The next host position is measured from the nudged report.
    host_pointer(10, 10, 0);
    idle_wait();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].dx, 10);
    EXPECT_EQ(packets[0].dy, 9);
}

// While the device is off the host's positions are dropped and the report
// stays; switched on again, the first position carries the whole way.
TEST_F(HostCore, PositionsWhileTheDeviceIsOffAreDroppedAndTheNextCarriesAll) {
    host_pointer(50, 60, 0);
    host_take_input();
    ASSERT_EQ(packets.size(), 1u);
    pointing_device_set_enabled(0);
    host_pointer(300, 60, 1);
    host_pointer(100, 70, 0);
    host_take_input();
    EXPECT_EQ(packets.size(), 1u);
    EXPECT_EQ(host_pointer_report().x, 50);

    pointing_device_set_enabled(1);
    packets.clear();
    host_pointer(100, 70, 0);
    idle_wait();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].dx, 50);
    EXPECT_EQ(packets[0].dy, 10);
    EXPECT_EQ(packets[0].buttons, 0);
}

// The adapter hears of a change between text and graphics, not of one
// graphics mode after another; entering graphics makes the whole picture
// stale.
TEST_F(HostCore, TheAdapterHearsOfEachChangeBetweenTextAndGraphics) {
    host_frame().valid = true;
    ASSERT_EQ(vbe_set_mode(0x0100), 0x004F);
    EXPECT_FALSE(host_frame().valid);
    host_frame().valid = true;
    ASSERT_EQ(vbe_set_mode(0x0101), 0x004F);
    EXPECT_TRUE(host_frame().valid);
    ASSERT_EQ(vbe_set_mode(0x0003), 0x004F);
    ASSERT_EQ(vbe_set_mode(0x0003), 0x004F);
    EXPECT_EQ(asked.pictures, (std::vector<bool>{true, false}));
    EXPECT_FALSE(host_picture_shown());
}

// Installing the machine again is its power-on: the queues empty, the
// report at the corner, text mode as far as the core knows.
TEST_F(HostCore, InstallingAgainPutsTheCoreBackToItsStart) {
    ASSERT_EQ(vbe_set_mode(0x0101), 0x004F);
    type({'a', 0x00});
    host_pointer(200, 100, 1);
    host_take_input();
    ASSERT_FALSE(packets.empty());
    host_pointer(300, 300, 0);

    SetUp();
    EXPECT_FALSE(host_input_waiting());
    EXPECT_EQ(console_key_waiting(), 0x00);
    EXPECT_EQ(host_pointer_report().x, 0);
    EXPECT_EQ(host_pointer_report().buttons, 0);
    EXPECT_FALSE(host_picture_shown());
    type({0x4D});  // the 0 typed before the install is gone with it
    console_read_byte();
    EXPECT_EQ(asked.nudges, 0);
}

}  // namespace
}  // namespace brimsett
