// The log behind fake_bios_log, shared by the test double's BIOS services.
#pragma once

namespace brimsett {

// Appends one call, written as in fake_bios_log ("C205 03").
void log_bios_call(const char* call);

}  // namespace brimsett
