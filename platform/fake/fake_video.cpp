// The test double's view of the emulated card: reconfiguring it, reading the
// picture back, and the log of every video BIOS call.
#include <string>
#include <vector>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/fake/fake_services.h>
#include <brimsett/platform/port/video_card.h>

namespace brimsett {

namespace {

std::vector<std::string>& bios_log() {
    static std::vector<std::string>* log = new std::vector<std::string>;
    return *log;
}

}  // namespace

void log_bios_call(const char* call) {
    bios_log().emplace_back(call);
}

void fake_set_video(const VideoCardSettings& settings) {
    reset_video_card(settings);
}

uint8_t fake_screen_pixel(int x, int y) {
    if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT) return 0;
    std::size_t address = std::size_t(y) * video_card_bytes_per_scan_line() + std::size_t(x);
    return video_card_memory()[address];
}

const std::vector<std::string>& fake_bios_log() {
    return bios_log();
}

void fake_clear_bios_log() {
    bios_log().clear();
}

void reset_fake_video() {
    reset_video_card(VideoCardSettings{});
    bios_log().clear();
}

}  // namespace brimsett
