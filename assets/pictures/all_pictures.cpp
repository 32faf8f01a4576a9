/*
 * Creates the output folders below the current directory, then runs the four picture writers; the
 * folders come first because pictures are saved into them.
 */
#include <filesystem>

#include "assets/pictures/pictures.h"

namespace tarvolin {

void write_all_pictures() {
    for (const char* folder :
         {"brimsett.dat/border/title", "brimsett.dat/border/simple", "brimsett.dat/border/uline",
          "brimsett.dat/border/push", "cell", "help"})
        std::filesystem::create_directories(folder);
    write_toolkit_pictures();
    write_border_sets();
    write_cell_pictures();
    write_help_pictures();
}

}  // namespace tarvolin
