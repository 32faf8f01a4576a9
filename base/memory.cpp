#include <brimsett/base/memory.h>

#include <new>

#include <brimsett/base/fifo.h>
#include <brimsett/platform/dos.h>

namespace brimsett {

static_assert(std::atomic<int16_t>::is_always_lock_free,
              "queue offsets must be single 16-bit stores");

void* xalloc(uint16_t size) {
    // The heap refuses every request of 0 bytes; an empty block (a bitmap of
    // no pixels, say) is not a lack of memory, so it gets one byte instead.
    void* block = heap_allocate(size == 0 ? 1 : size);
    if (block != nullptr) return block;
    out_of_memory();
}

// Constant-initialised, so that a layer may set it before main.
static OutOfMemoryEnding ending = nullptr;

void set_out_of_memory_ending(OutOfMemoryEnding new_ending) {
    ending = new_ending;
}

void out_of_memory() {
    // The order matters: the message must land on the restored text screen.
    if (ending != nullptr) ending();
    write_standard_output("no memory.\n");
    exit_program(0);
}

FifoQueue* create_fifo(int16_t item_size, int16_t capacity) {
    auto* queue = new (xalloc(sizeof(FifoQueue))) FifoQueue;
    queue->item_size = item_size;
    queue->buffer_size =
        static_cast<int16_t>(static_cast<uint16_t>(item_size) * static_cast<uint16_t>(capacity));
    queue->write_offset.store(0, std::memory_order_relaxed);
    queue->read_offset.store(0, std::memory_order_relaxed);
    queue->buffer = static_cast<uint8_t*>(xalloc(static_cast<uint16_t>(queue->buffer_size)));
    return queue;
}

void free_fifo(FifoQueue* queue) {
    heap_release(queue->buffer);
    queue->~FifoQueue();
    heap_release(queue);
}

// The offset of the slot after the one at offset, wrapping at the buffer's end.
static int16_t next_slot(const FifoQueue* queue, int16_t offset) {
    auto next = static_cast<int16_t>(offset + queue->item_size);
    if (next >= queue->buffer_size) next = static_cast<int16_t>(next - queue->buffer_size);
    return next;
}

int16_t fifo_put(const void* item, FifoQueue* queue) {
    int16_t write = queue->write_offset.load(std::memory_order_relaxed);
    int16_t next = next_slot(queue, write);
    if (next == queue->read_offset.load(std::memory_order_acquire)) return 0;
    const auto* from = static_cast<const uint8_t*>(item);
    uint8_t* to = queue->buffer + write;
    for (int16_t i = 0; i < queue->item_size; i++) to[i] = from[i];
    queue->write_offset.store(next, std::memory_order_release);
    return 1;
}

int16_t fifo_count(const FifoQueue* queue) {
    int32_t waiting_bytes = queue->write_offset.load() - queue->read_offset.load();
    if (waiting_bytes < 0) waiting_bytes += queue->buffer_size;
    return static_cast<int16_t>(waiting_bytes / queue->item_size);
}

int16_t fifo_get(void* out, FifoQueue* queue) {
    int16_t read = queue->read_offset.load(std::memory_order_relaxed);
    if (queue->write_offset.load(std::memory_order_acquire) == read) return 0;
    const uint8_t* from = queue->buffer + read;
    auto* to = static_cast<uint8_t*>(out);
    for (int16_t i = 0; i < queue->item_size; i++) to[i] = from[i];
    queue->read_offset.store(next_slot(queue, read), std::memory_order_release);
    return 1;
}

}  // namespace brimsett
