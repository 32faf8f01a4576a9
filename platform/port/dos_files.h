// Porter's API.
// Files by relative DOS path on a POSIX host, as dos.h describes
// open_dos_file and replace_dos_file, for a backend's machine table.
#pragma once

namespace brimsett {

struct FileServices;

const FileServices& dos_files();

}  // namespace brimsett
