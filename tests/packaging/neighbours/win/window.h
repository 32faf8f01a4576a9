// The program's own window.h, which no header of the toolkit may take for
// its own.
#error "a header of the toolkit included the program's win/window.h"
