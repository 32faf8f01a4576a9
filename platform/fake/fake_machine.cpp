// The test double's machine: the host core's, with every BIOS call kept in
// the BIOS log, and the test double's own clock, heap, output, exit and
// desktop.
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/fake/fake_services.h>
#include <brimsett/platform/host/host_machine.h>
#include <brimsett/platform/machine.h>
#include <brimsett/platform/port/machine_services.h>

namespace brimsett {

namespace {

void ignore_picture(bool) {}
void nothing() {}
void start();

const HostAdapter& fake_adapter() {
    static const HostAdapter adapter = {
        "fake", start, log_bios_call, ignore_picture, nothing, fake_wait_for_input,
        fake_idle_wait, nothing, fake_set_desktop_title, fake_set_close_handler,
        fake_exit_program,
        false,  // no picture is made
    };
    return adapter;
}

void start() {
    start_host_core(fake_adapter());
}

}  // namespace

const MachineServices& fake_machine() {
    static const MachineServices machine = [] {
        MachineServices m = host_machine(fake_adapter());
        m.pointing_device = {fake_pointing_device_reset, fake_pointing_device_set_packet_size,
                             fake_pointing_device_set_handler, fake_pointing_device_set_sample_rate,
                             fake_pointing_device_set_enabled};
        m.calendar_seconds = fake_calendar_seconds;
        m.heap = {fake_heap_allocate, fake_heap_release};
        m.write_standard_output = fake_write_standard_output;
        m.kept_state = {fake_keep_state, fake_read_kept_state};
        return m;
    }();
    return machine;
}

void fake_reset_machine() {
    reset_fake_video();
    reset_fake_input();
    reset_fake_dos();
    reset_fake_kept_state();
    start();  // the host core at power-on, the card's hooks the double's
}

}  // namespace brimsett
