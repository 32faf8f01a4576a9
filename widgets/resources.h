// Program API.
// Where the toolkit's resources are found: the folder holding brimsett.dat
// (the pointer, the desktop and grip pictures, the border sets and the
// system font). The toolkit's loaders read every path under
// brimsett.dat\ from that folder; every other path a program opens stays
// relative to its current directory.
#pragma once

#include <string>

namespace brimsett {

// The environment variable naming the folder that holds brimsett.dat.
constexpr const char* RESOURCE_FOLDER_VARIABLE = "BRIMSETT_DATA_DIR";

// Names the folder that holds brimsett.dat, before start_toolkit; "" names
// the current directory, whose paths are then opened and refused exactly as
// they are written ("brimsett.dat\cursor.bmp"), as a program that runs in a
// play folder of its own wants. A copy of the text is kept; null forgets the
// folder named before, so that the search below decides again.
void set_resource_folder(const char* folder);

// The folder the resources are read from, chosen at the first call, in this
// order:
//   1. the folder the program named with set_resource_folder;
//   2. the folder the environment variable BRIMSETT_DATA_DIR names, when set
//      and not empty;
//   3. the folder of the program's executable, when it holds brimsett.dat
//      (brimsett_add_resources puts a copy there);
//   4. the toolkit's installed data folder (share/brimsett under the prefix
//      the toolkit was built for).
// A folder named by the program or the variable is taken as it is, so that
// a wrong one is refused by name rather than passed over; the executable's
// folder is passed over when it holds no brimsett.dat. "" for the current
// directory.
const std::string& resource_folder();

// The host path of a file: a DOS path under brimsett.dat\ in the resource
// folder, written with the host's separators ("/usr/share/brimsett/
// brimsett.dat/cursor.bmp"); any other path, and every path when the
// resource folder is the current directory, as it is.
std::string resource_path(const char* dos_path);

// The name of the running program's executable, for its messages; "" when
// the host can't say.
std::string program_name();

}  // namespace brimsett
