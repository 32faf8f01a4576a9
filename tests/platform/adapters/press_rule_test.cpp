// The same host pointer events, fed to each adapter of the host core in one
// program that installs each machine in turn: the test double's pointer,
// the page's pointer events and the desktop window (SDL's display-less
// driver, a window of 640 × 480 at scale 1, where a window pixel is a
// screen pixel). Every adapter must hand the system the same packets, and
// those packets must follow the press rule: the pointer reaches each event's
// place first, and a button changes only in a packet of its own that does
// not move.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include <brimsett/platform/port/bios.h>
#include <brimsett/platform/desktop.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/machine.h>
#include <brimsett/platform/sdl/desktop_window.h>
#include <brimsett/platform/web/page_events.h>

namespace brimsett {
namespace {

struct Packet {
    uint16_t status, x_data, y_data;
    bool operator==(const Packet& other) const {
        return status == other.status && x_data == other.x_data && y_data == other.y_data;
    }
};

void PrintTo(const Packet& packet, std::ostream* out) {
    *out << "(status " << std::hex << packet.status << ", x " << packet.x_data << ", y "
         << packet.y_data << std::dec << ")";
}

std::vector<Packet> packets;

void keep_packet(uint16_t status, uint16_t x_data, uint16_t y_data, uint16_t) {
    packets.push_back({status, x_data, y_data});
}

// A host event: the pointer at (x, y), a button pressed or released there.
struct HostEvent {
    enum Kind { MOVE, PRESS, RELEASE } kind;
    int x, y;
};

// Presses and releases where the pointer has not been moved first (a
// finger landing, a click after the pointer was warped), long moves that
// take several packets, a drag with the button held.
const HostEvent EVENTS[] = {
    {HostEvent::MOVE, 100, 50},    {HostEvent::PRESS, 300, 200}, {HostEvent::MOVE, 500, 400},
    {HostEvent::RELEASE, 20, 30},  {HostEvent::PRESS, 20, 30},   {HostEvent::RELEASE, 639, 479},
    {HostEvent::MOVE, 320, 240},   {HostEvent::PRESS, 0, 0},     {HostEvent::RELEASE, 0, 0},
};

// The device handler from the machine's power-on on, as the toolkit installs it.
void listen() {
    packets.clear();
    pointing_device_reset();
    pointing_device_set_handler(keep_packet);
    pointing_device_set_enabled(1);
}

// The packets of each event, one list an event.
using Reports = std::vector<std::vector<Packet>>;

template <typename Feed>
Reports report_events(Feed feed) {
    Reports reports;
    uint8_t held = 0;
    for (const HostEvent& event : EVENTS) {
        if (event.kind != HostEvent::MOVE) held = event.kind == HostEvent::PRESS ? 1 : 0;
        packets.clear();
        feed(event, held);
        reports.push_back(packets);
    }
    return reports;
}

Reports on_the_test_double() {
    install_machine(fake_machine());
    listen();
    return report_events(
        [](const HostEvent& event, uint8_t held) { fake_pointer_to(event.x, event.y, held); });
}

// As the page's script reports them; the core hands them over as the
// program's wait for the page ends.
Reports on_the_page() {
    install_machine(fake_machine());
    listen();
    return report_events([](const HostEvent& event, uint8_t held) {
        page_pointer_event(event.x, event.y, held);
        idle_wait();
    });
}

Reports on_the_desktop() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    install_machine(sdl_machine());
    uint8_t info[256];
    EXPECT_EQ(vbe_controller_info(info), 0x004F);
    EXPECT_EQ(vbe_set_mode(0x0101), 0x004F);
    SDL_Window* window = SDL_GetWindowFromID(1);
    EXPECT_NE(window, nullptr);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    listen();
    return report_events([window](const HostEvent& event, uint8_t) {
        SDL_Event host{};
        if (event.kind == HostEvent::MOVE) {
            host.type = SDL_MOUSEMOTION;
            host.motion.windowID = SDL_GetWindowID(window);
            host.motion.x = event.x;
            host.motion.y = event.y;
        } else {
            host.type = event.kind == HostEvent::PRESS ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            host.button.windowID = SDL_GetWindowID(window);
            host.button.button = SDL_BUTTON_LEFT;
            host.button.state = event.kind == HostEvent::PRESS ? SDL_PRESSED : SDL_RELEASED;
            host.button.x = event.x;
            host.button.y = event.y;
        }
        SDL_PushEvent(&host);
        idle_wait();
    });
}

TEST(PressRule, EveryAdapterReportsTheSameEventsAlikeByThePressRule) {
    const Reports fake = on_the_test_double();
    const Reports page = on_the_page();
    const Reports desktop = on_the_desktop();
    EXPECT_EQ(page, fake) << "the page's pointer events";
    EXPECT_EQ(desktop, fake) << "the desktop window";

    // The system's pointer as the packets move it.
    int x = 0, y = 0;
    uint16_t buttons = 0;
    ASSERT_EQ(fake.size(), std::size(EVENTS));
    for (std::size_t i = 0; i < fake.size(); ++i) {
        const HostEvent& event = EVENTS[i];
        ASSERT_FALSE(fake[i].empty()) << "event " << i << " sent nothing";
        for (const Packet& packet : fake[i]) {
            auto dx = static_cast<int8_t>(packet.x_data);
            auto dy = static_cast<int8_t>(packet.y_data);
            uint16_t now = packet.status & 0x07;
            bool moves = dx != 0 || dy != 0;
            EXPECT_FALSE(moves && now != buttons)
                << "event " << i << ": the buttons changed in a packet that moves";
            x = std::clamp(x + dx, 0, 639);
            y = std::clamp(y - dy, 0, 479);
            buttons = now;
        }
        EXPECT_EQ(x, event.x) << "event " << i;
        EXPECT_EQ(y, event.y) << "event " << i;
        if (event.kind != HostEvent::MOVE) {
            EXPECT_EQ(buttons, event.kind == HostEvent::PRESS ? 1 : 0) << "event " << i;
        }
    }
}

}  // namespace
}  // namespace brimsett
