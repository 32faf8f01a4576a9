// The VESA display: mode 101h (640 × 480, 256 colours) through window A, the
// colour cube, and the way back to the mode and state found at start-up.
#pragma once

// Puts back the video mode and the whole video state saved at start-up.
void close_display();
