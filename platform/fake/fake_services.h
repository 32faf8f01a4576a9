// The test double's services, which fake_machine.cpp puts in its table.
#pragma once

#include <cstddef>
#include <cstdint>

#include <brimsett/platform/desktop.h>
#include <brimsett/platform/port/bios.h>

namespace brimsett {

// Appends one call to the BIOS log, written as in fake_bios_log ("C205 03").
void log_bios_call(const char* call);

void fake_pointing_device_reset();
void fake_pointing_device_set_packet_size(uint8_t bytes);
void fake_pointing_device_set_handler(PointingDeviceHandler handler);
void fake_pointing_device_set_sample_rate(uint8_t rate_code);
void fake_pointing_device_set_enabled(uint8_t enabled);

// The console's read found no byte.
[[noreturn]] void fake_wait_for_input();

uint32_t fake_calendar_seconds();
void* fake_heap_allocate(std::size_t size);
void fake_heap_release(void* block);
void fake_write_standard_output(const char* text);
[[noreturn]] void fake_exit_program(int status);

// Each file's part of fake_reset_machine.
void reset_fake_video();
void reset_fake_input();
void reset_fake_dos();
void reset_fake_kept_state();

void fake_set_desktop_title(const char* title);
void fake_set_close_handler(CloseHandler handler);
void fake_idle_wait();

void fake_keep_state(const uint8_t* bytes, std::size_t size);
std::size_t fake_read_kept_state(uint8_t* buffer, std::size_t capacity);

}  // namespace brimsett
