#include <brimsett/base/fifo.h>
#include <brimsett/base/memory.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <thread>

#include <brimsett/gfx/display.h>
#include <brimsett/gfx/pointer.h>
#include <brimsett/platform/dos.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/port/video_card.h>

#include "support/test_seed.h"

namespace brimsett {

namespace {

// An item with an odd size, so that offsets are never a power of two apart.
struct Item {
    uint8_t bytes[3];
};

Item item(uint8_t value) {
    return {{value, static_cast<uint8_t>(value ^ 0x5A), 0x77}};
}

bool same(const Item& a, const Item& b) {
    return std::memcmp(a.bytes, b.bytes, 3) == 0;
}

// ---- FIFO queues ----------------------------------------------------------------

TEST(Fifo, CapacityThreeHoldsTwoAndKeepsThemWhenFull) {
    FifoQueue* queue = create_fifo(sizeof(Item), 3);
    Item a = item(1), b = item(2), c = item(3);
    EXPECT_EQ(fifo_put(&a, queue), 1);
    EXPECT_EQ(fifo_put(&b, queue), 1);
    EXPECT_EQ(fifo_put(&c, queue), 0);
    Item out{};
    ASSERT_EQ(fifo_get(&out, queue), 1);
    EXPECT_TRUE(same(out, a));
    ASSERT_EQ(fifo_get(&out, queue), 1);
    EXPECT_TRUE(same(out, b));
    EXPECT_EQ(fifo_get(&out, queue), 0);
    free_fifo(queue);
}

TEST(Fifo, OffsetsWrapAndTheQueueIsEmptyAgain) {
    constexpr int16_t capacity = 5;
    FifoQueue* queue = create_fifo(sizeof(Item), capacity);
    EXPECT_EQ(queue->buffer_size, 15);
    Item out{};
    for (uint8_t i = 0; i < capacity - 1; i++) {
        Item in = item(i);
        ASSERT_EQ(fifo_put(&in, queue), 1);
    }
    for (uint8_t i = 0; i < capacity - 1; i++) ASSERT_EQ(fifo_get(&out, queue), 1);
    EXPECT_EQ(fifo_get(&out, queue), 0);
    EXPECT_EQ(queue->write_offset.load(), 12);
    EXPECT_EQ(queue->read_offset.load(), 12);

    Item in = item(200);
    ASSERT_EQ(fifo_put(&in, queue), 1);
    EXPECT_EQ(queue->write_offset.load(), 0);
    ASSERT_EQ(fifo_get(&out, queue), 1);
    EXPECT_TRUE(same(out, in));
    EXPECT_EQ(queue->read_offset.load(), 0);
    free_fifo(queue);
}

// Random puts and gets against a plain model, round and round the ring.
TEST(Fifo, BehavesAsABoundedQueueOnRandomUse) {
    constexpr int16_t capacity = 7;
    FifoQueue* queue = create_fifo(sizeof(Item), capacity);
    std::deque<uint8_t> model;
    const uint32_t seed = played_seed(7);
    SCOPED_TRACE(seed_note(seed));
    std::mt19937 random(seed);
    uint8_t next_value = 0;
    for (int step = 0; step < 5000; step++) {
        SCOPED_TRACE(step);
        if (random() % 2 == 0) {
            Item in = item(next_value);
            int16_t stored = fifo_put(&in, queue);
            ASSERT_EQ(stored, model.size() < capacity - 1 ? 1 : 0);
            if (stored) model.push_back(next_value++);
        } else {
            Item out = item(99);
            int16_t taken = fifo_get(&out, queue);
            ASSERT_EQ(taken, model.empty() ? 0 : 1);
            if (taken) {
                ASSERT_TRUE(same(out, item(model.front())));
                model.pop_front();
            }
        }
        ASSERT_EQ(fifo_count(queue), static_cast<int16_t>(model.size()));
    }
    free_fifo(queue);
}

TEST(Fifo, ItemsAreCopiedIn) {
    FifoQueue* queue = create_fifo(sizeof(Item), 4);
    Item in = item(10);
    ASSERT_EQ(fifo_put(&in, queue), 1);
    in = item(11);
    Item out{};
    ASSERT_EQ(fifo_get(&out, queue), 1);
    EXPECT_TRUE(same(out, item(10)));
    free_fifo(queue);
}

TEST(Fifo, GetOnEmptyLeavesTheOutputAlone) {
    FifoQueue* queue = create_fifo(sizeof(Item), 4);
    Item out = item(42);
    EXPECT_EQ(fifo_get(&out, queue), 0);
    EXPECT_TRUE(same(out, item(42)));
    free_fifo(queue);
}

// One producer thread and one consumer thread, as the pointing-device
// handler and the main flow use a queue. Every item carries its sequence
// number twice, so a torn or early read shows as a mismatch.
TEST(FifoConcurrency, OneProducerAndOneConsumerPassAMillionItemsInOrder) {
    struct Numbered {
        uint32_t number;
        uint32_t check;
    };
    constexpr uint32_t count = 1000000;
    FifoQueue* queue = create_fifo(sizeof(Numbered), 1000);

    std::thread producer([queue] {
        for (uint32_t n = 0; n < count; n++) {
            Numbered in{n, ~n};
            while (fifo_put(&in, queue) == 0) std::this_thread::yield();
        }
    });
    uint32_t wrong = 0;
    for (uint32_t expected = 0; expected < count;) {
        Numbered out{};
        if (fifo_get(&out, queue) == 0) {
            std::this_thread::yield();
            continue;
        }
        if (out.number != expected || out.check != ~expected) wrong++;
        expected++;
    }
    producer.join();
    EXPECT_EQ(wrong, 0u);
    Numbered rest{};
    EXPECT_EQ(fifo_get(&rest, queue), 0);
    free_fifo(queue);
}

// ---- Allocation -----------------------------------------------------------------

TEST(Xalloc, GivesUsableBlocksEvenForZeroBytes) {
    auto* block = static_cast<uint8_t*>(xalloc(100));
    std::memset(block, 0xAB, 100);
    EXPECT_EQ(block[99], 0xAB);
    void* empty = xalloc(0);
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(fake_standard_output(), "");
    heap_release(block);
    heap_release(empty);
}

// Written on standard error as they happen, so the death test sees the
// order of the display coming back and the message.
void report_mode_change(uint16_t mode) {
    std::fprintf(stderr, "mode %04X set\n", mode);
}

// Written after the program has decided to end: the machine as it is left.
void report_machine_at_exit() {
    std::string calls;
    for (const std::string& call : fake_bios_log()) calls += call + ", ";
    std::fprintf(stderr, "at exit: pointing device %s; calls: %s\n",
                 fake_pointing_device_enabled() ? "on" : "off", calls.c_str());
}

TEST(XallocDeathTest, OutOfMemoryRestoresTheMachineThenSaysSoAndExitsWithZero) {
    EXPECT_EXIT(
        {
            open_display(nullptr);
            enable_pointing_device();
            fake_clear_bios_log();
            fake_mirror_output_to_stderr(true);
            set_mode_change_hook(report_mode_change);
            std::atexit(report_machine_at_exit);
            fake_fail_allocations_from(1);
            xalloc(16);
            std::fprintf(stderr, "xalloc returned\n");
        },
        testing::ExitedWithCode(0),
        "mode 0003 set\nno memory\\.\nat exit: pointing device off; "
        "calls: C200 00, 4F02 0003, 4F04 02 000F, \n");
}

// Before the display is opened (the pointer image and the font are read
// first) the ending is the same: the pointing device is switched off, the
// mode left alone, and the message written.
TEST(XallocDeathTest, OutOfMemoryBeforeTheDisplayOpensSwitchesThePointingDeviceOff) {
    EXPECT_EXIT(
        {
            fake_clear_bios_log();
            fake_mirror_output_to_stderr(true);
            std::atexit(report_machine_at_exit);
            fake_fail_allocations_from(1);
            xalloc(16);
            std::fprintf(stderr, "xalloc returned\n");
        },
        testing::ExitedWithCode(0),
        "^no memory\\.\nat exit: pointing device off; calls: C200 00, \n$");
}

}  // namespace

}  // namespace brimsett
