// The test double: the controls other suites rely on do what they promise.
#include <brimsett/platform/fake/fake_machine.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <brimsett/platform/desktop.h>
#include <brimsett/platform/dos.h>
#include <brimsett/platform/port/bios.h>

namespace brimsett {

namespace {

struct Packet {
    uint16_t status, x_data, y_data, zero;
};
// A global, because the handler is a plain function with no argument for a context. It outlives a
// single test, so the tests that count packets clear it first.
std::vector<Packet> packets;
void keep_packet(uint16_t status, uint16_t x_data, uint16_t y_data, uint16_t zero) {
    packets.push_back({status, x_data, y_data, zero});
}

TEST(FakeMachine, StartsWithTheDefaultCardInTextMode) {
    EXPECT_EQ(vbe_current_mode(), 0x03);
    EXPECT_EQ(video_card_bytes_per_scan_line(), 640);
    uint8_t info[256];
    // 0x004F is the VBE status of a call that is supported and succeeded.
    EXPECT_EQ(vbe_controller_info(info), 0x004F);
}

TEST(FakeMachine, LogsBiosCallsWithTheirRegisters) {
    // Drops whatever was logged earlier, since the whole log is compared below.
    fake_clear_bios_log();
    uint8_t info[256];
    vbe_controller_info(info);
    vbe_mode_info(0x0101, info);
    vbe_set_mode(0x0101);
    vbe_set_window(0, 3);
    set_colour_register(215, 0, 0, 0x3C);
    pointing_device_reset();
    pointing_device_set_packet_size(3);
    pointing_device_set_handler(keep_packet);
    pointing_device_set_sample_rate(5);
    pointing_device_set_enabled(1);
    // Entries are in call order and in hexadecimal: colour register 215 appears as 00D7. The info
    // buffers and the handler leave no address in the log, so the expected text is the same in
    // each run.
    EXPECT_EQ(fake_bios_log(), (std::vector<std::string>{"4F00", "4F01 0101", "4F02 0101",
                                                         "4F05 0003", "1010 00D7 00 00 3C", "C201",
                                                         "C205 03", "C207", "C202 05", "C200 01"}));
    fake_clear_bios_log();
    EXPECT_TRUE(fake_bios_log().empty());
}

TEST(FakeMachine, ReconfiguredCardAnswersAndShowsPixels) {
    VideoCardSettings settings;
    settings.bytes_per_scan_line = 1024;
    // The settings go in before the mode is asked about and set, so both the mode information and
    // the pixel lookup are checked against the new line length.
    fake_set_video(settings);
    uint8_t info[256];
    vbe_mode_info(0x0101, info);
    // The line length is a 16-bit field with its low byte first: 1024 is 0x00, 0x04.
    EXPECT_EQ(info[16] | info[17] << 8, 1024);
    ASSERT_EQ(vbe_set_mode(0x0101), 0x004F);
    // Offset 2053 is column 5 of row 2 at 1024 bytes a line. At 640 bytes a line it would be
    // column 133 of row 3, so the next check fails if the old length is still used.
    video_card_memory()[2 * 1024 + 5] = 42;
    EXPECT_EQ(fake_screen_pixel(5, 2), 42);
    EXPECT_EQ(fake_screen_pixel(5, 1), 0);
}

TEST(FakeMachine, PacketsReachTheHandlerOnlyWhileEnabled) {
    packets.clear();
    pointing_device_set_handler(keep_packet);
    fake_send_packet(0x09, 0xF6, 0x05);  // not yet enabled
    EXPECT_FALSE(fake_pointing_device_enabled());
    pointing_device_set_enabled(1);
    EXPECT_TRUE(fake_pointing_device_enabled());
    fake_send_packet(0x09, 0xF6, 0x05);
    pointing_device_set_enabled(0);
    fake_send_packet(0x0A, 0x01, 0x01);
    // Three packets were sent, and just the one between enabling and disabling counts; the others
    // are dropped, not kept for later.
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].status, 0x09);
    // The data byte arrives as it was sent, without sign extension: 0xF6 stays 0x00F6 in the
    // 16-bit word.
    EXPECT_EQ(packets[0].x_data, 0xF6);
    EXPECT_EQ(packets[0].y_data, 0x05);
    EXPECT_EQ(packets[0].zero, 0);
}

TEST(FakeMachine, ResetSwitchesTheDeviceOff) {
    packets.clear();
    pointing_device_set_handler(keep_packet);
    pointing_device_set_enabled(1);
    // The device is on with a handler set at this point, so the packet below would arrive if the
    // reset left it enabled. After a reset the device has to be enabled again.
    pointing_device_reset();
    fake_send_packet(0x08, 1, 1);
    EXPECT_TRUE(packets.empty());
}

TEST(FakeMachine, ConsoleGivesQueuedBytesInOrder) {
    EXPECT_EQ(console_key_waiting(), 0x00);
    fake_type_bytes({'a'});
    // An extended key queues two bytes, 0x00 and then its code, so a key is still reported as
    // waiting after the zero has been read.
    fake_press_extended_key(0x3B);
    EXPECT_EQ(console_key_waiting(), 0xFF);
    EXPECT_EQ(console_read_byte(), 'a');
    EXPECT_EQ(console_read_byte(), 0x00);
    EXPECT_EQ(console_key_waiting(), 0xFF);
    EXPECT_EQ(console_read_byte(), 0x3B);
    EXPECT_EQ(console_key_waiting(), 0x00);
}

TEST(FakeMachineDeathTest, ReadingAnEmptyConsoleEndsTheTestInsteadOfHanging) {
    // The read runs in a child process, whose error output must contain this message.
    EXPECT_DEATH(console_read_byte(), "no key queued");
}

int closes = 0;
void count_close() {
    ++closes;
}

TEST(FakeMachine, ClosingTheWindowCallsTheCloseHandler) {
    // The counter is global because the handler takes no arguments; it is reset here so that the
    // count covers this test's calls.
    closes = 0;
    fake_close_window();  // nothing registered: nothing happens
    set_close_handler(count_close);
    fake_close_window();
    EXPECT_EQ(closes, 1);
}

TEST(FakeMachine, IdleWaitsAreCounted) {
    // The counter runs on across calls, so the test compares the difference and not a fixed total.
    unsigned long before = fake_idle_waits();
    idle_wait();
    idle_wait();
    EXPECT_EQ(fake_idle_waits(), before + 2);
}

TEST(FakeMachine, ClockIsWhatTheTestSets) {
    fake_set_clock(1234567);
    EXPECT_EQ(calendar_seconds(), 1234567u);
}

TEST(FakeMachine, HeapRefusesFromTheNthRequestOn) {
    // Requests are counted from this call on: the first two succeed, and the third and the fourth
    // fail whatever their size. Zero turns the refusals off again.
    fake_fail_allocations_from(3);
    void* first = heap_allocate(10);
    void* second = heap_allocate(10);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(heap_allocate(10), nullptr);
    EXPECT_EQ(heap_allocate(1), nullptr);
    fake_fail_allocations_from(0);
    void* again = heap_allocate(10);
    EXPECT_NE(again, nullptr);
    heap_release(first);
    heap_release(second);
    heap_release(again);
}

TEST(FakeMachine, HeapRefusesZeroBytesAndCountsEveryRequest) {
    unsigned long before = fake_allocation_count();
    EXPECT_EQ(heap_allocate(0), nullptr);
    void* block = heap_allocate(1);
    EXPECT_NE(block, nullptr);
    heap_release(block);
    // The refused request for zero bytes counts as well as the granted one, while the release does
    // not.
    EXPECT_EQ(fake_allocation_count(), before + 2);
}

// A block goes back to the host's allocator, which may keep it aside; the
// count drops all the same.
TEST(FakeMachine, HeapCountsTheBytesOfTheBlocksItHolds) {
    std::size_t before = fake_heap_bytes();
    void* ten = heap_allocate(10);
    void* three = heap_allocate(3);
    EXPECT_EQ(heap_allocate(0), nullptr);
    // 10 + 3 bytes are held; the refused request adds nothing.
    EXPECT_EQ(fake_heap_bytes(), before + 13);
    heap_release(ten);
    // A release passes just the pointer, yet the count must drop by the size that block was
    // requested with.
    EXPECT_EQ(fake_heap_bytes(), before + 3);
    heap_release(three);
    EXPECT_EQ(fake_heap_bytes(), before);
}

TEST(FakeMachine, StandardOutputIsCaptured) {
    write_standard_output("VESA BIOS ");
    write_standard_output("is required.\n");
    EXPECT_EQ(fake_standard_output(), "VESA BIOS is required.\n");
}

TEST(FakeMachineDeathTest, ExitEndsWithTheStatusAndMirroredOutput) {
    // The statement runs in a child process, so the parent cannot see the output captured there.
    // Mirroring it to standard error puts it where the death test looks for the expected text.
    EXPECT_EXIT(
        {
            fake_mirror_output_to_stderr(true);
            write_standard_output("no memory.\n");
            exit_program(3);
        },
        testing::ExitedWithCode(3), "no memory.\n");
}

}  // namespace

}  // namespace brimsett
