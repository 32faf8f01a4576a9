// The browser backend's files: the play folder in the page's memory, as on
// a host, but the lock of a kept file (the record) is the page's, shared by
// every tab of the site, and another tab's save is announced here.
#pragma once

namespace brimsett {

struct FileServices;

const FileServices& page_files();
// In the main flow: announces each file another tab saved since the last
// call (announce_dos_file_change).
void take_changed_files();

}  // namespace brimsett
