// The test double's machine table: the emulated card for the video BIOS,
// with every call kept in the BIOS log, and the test double's own services
// for the rest.
#include <brimsett/platform/dos_files.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/fake/fake_services.h>
#include <brimsett/platform/machine.h>

namespace brimsett {

namespace {

// The card's hooks are the double's from the start on, so the calls of a
// test's very first step are kept.
void start() {
    set_bios_call_hook(log_bios_call);
    set_mode_change_hook(nullptr);
}

}  // namespace

const MachineServices& fake_machine() {
    static const MachineServices machine = [] {
        MachineServices m{};
        m.name = "fake";
        m.start = start;
        m.video = video_card_bios();
        m.pointing_device = {fake_pointing_device_reset, fake_pointing_device_set_packet_size,
                             fake_pointing_device_set_handler, fake_pointing_device_set_sample_rate,
                             fake_pointing_device_set_enabled};
        m.console = {fake_console_key_waiting, fake_console_read_byte};
        m.files = dos_files();
        m.calendar_seconds = fake_calendar_seconds;
        m.heap = {fake_heap_allocate, fake_heap_release};
        m.write_standard_output = fake_write_standard_output;
        m.exit_program = fake_exit_program;
        m.desktop = {fake_set_desktop_title, fake_set_close_handler, fake_idle_wait};
        m.kept_state = {fake_keep_state, fake_read_kept_state};
        return m;
    }();
    return machine;
}

}  // namespace brimsett
