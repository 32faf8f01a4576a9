// Fixed-capacity rings of fixed-size items copied in and out by value, the
// toolkit's own queues of messages, pointer samples and records, allocated
// with xalloc.
#pragma once

#include <atomic>
#include <cstdint>

namespace brimsett {

// One producer and one consumer may use a queue at the same time without a
// lock: each side stores only its own offset, once, after the item's bytes are
// copied, with release ordering; the other side loads it with acquire ordering.
struct FifoQueue {
    int16_t item_size;                  // bytes per item
    int16_t buffer_size;                // item_size × capacity, low 16 bits; below 32,768
    std::atomic<int16_t> write_offset;  // where the next item goes; written by the producer
    std::atomic<int16_t> read_offset;   // where the oldest item is; written by the consumer
    uint8_t* buffer;                    // buffer_size bytes from xalloc, not cleared
};

// A queue of capacity slots; it holds at most capacity − 1 items.
FifoQueue* create_fifo(int16_t item_size, int16_t capacity);
void free_fifo(FifoQueue* queue);
// 1 when the item was copied in, 0 when the queue was full (nothing stored).
int16_t fifo_put(const void* item, FifoQueue* queue);
// 1 when the oldest item was copied out, 0 when the queue was empty (out untouched).
int16_t fifo_get(void* out, FifoQueue* queue);
// The items waiting, as both offsets stood when read. Exact for a side that
// is the queue's only producer and consumer; to either side of a shared
// queue it is a count the other side may already have changed.
int16_t fifo_count(const FifoQueue* queue);

}  // namespace brimsett
