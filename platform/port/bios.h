// Porter's API.
// The BIOS services the system calls, one plain function each, taking and
// returning what the registers carry. Both backends answer them: the video
// services come from the emulated VESA card (platform/video_card.cpp), the
// pointing device from the desktop window (platform/sdl/) or from the test
// double (platform/fake/).
#pragma once

#include <cstdint>

namespace brimsett {

// ---- Video BIOS, interrupt 10h: VESA BIOS Extensions ----------------------

// 4F00h: controller information into the 256-byte buffer at ES:DI.
// Returns AX: 004Fh on success.
uint16_t vbe_controller_info(uint8_t* buffer);
// 4F01h: information on mode CX into the 256-byte buffer at ES:DI. Returns AX.
uint16_t vbe_mode_info(uint16_t mode, uint8_t* buffer);
// 4F02h: set mode BX (bit 15 clear: display memory is cleared). Returns AX.
uint16_t vbe_set_mode(uint16_t mode);
// 4F03h: returns BX, the current mode.
uint16_t vbe_current_mode();
// 4F04h DL = 00h: returns BX, the size in 64-byte blocks of a buffer that
// holds the state kinds of the request mask CX.
uint16_t vbe_state_size(uint16_t states);
// 4F04h DL = 01h: saves the state kinds of CX into ES:BX.
void vbe_save_state(uint16_t states, uint8_t* buffer);
// 4F04h DL = 02h: restores the state kinds of CX from ES:BX.
void vbe_restore_state(uint16_t states, const uint8_t* buffer);
// 4F05h BH = 00h: window BL (0 = window A) shows display memory from
// DX × granularity on.
void vbe_set_window(uint8_t window, uint16_t position);
// 1010h: colour register BX = (DH red, CH green, CL blue), 6-bit levels.
void set_colour_register(uint16_t reg, uint8_t red, uint8_t green, uint8_t blue);

// Real-mode memory at segment:offset: window A at its segment shows display
// memory through the window; the controller information's mode list pointer
// leads into the BIOS's own memory. Null for an address nothing answers at.
uint8_t* real_mode_memory(uint16_t segment, uint16_t offset);

// ---- Pointing device, interrupt 15h, AH = C2h ------------------------------

// Called once per 3-byte packet with the words the BIOS pushes:
// status, X data, Y data, 0.
using PointingDeviceHandler = void (*)(uint16_t status, uint16_t x_data, uint16_t y_data,
                                       uint16_t zero);

void pointing_device_reset();                                     // C201h
void pointing_device_set_packet_size(uint8_t bytes);              // C205h, BH
void pointing_device_set_handler(PointingDeviceHandler handler);  // C207h, ES:BX
void pointing_device_set_sample_rate(uint8_t rate_code);          // C202h, BH (5 = 100 a second)
void pointing_device_set_enabled(uint8_t enabled);                // C200h, BH = 1 on, 0 off

}  // namespace brimsett
