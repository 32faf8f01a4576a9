// The shared object: measures text in the toolkit's system font, read from
// the installed resources, on the test double's machine.
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/machine.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/resources.h>

extern "C" __attribute__((visibility("default"))) int measure_text(const char* text) {
    brimsett::install_machine(brimsett::fake_machine());
    brimsett::set_resource_folder(BRIMSETT_DATA_DIR);
    const brimsett::Font* font = brimsett::system_font();
    return font == nullptr ? -1 : brimsett::text_width(text, font);
}
