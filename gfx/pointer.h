// The pointing device and the software pointer.
#pragma once

// Switches the pointing device off (interrupt 15h, C200h, BH = 0).
void disable_pointing_device();
