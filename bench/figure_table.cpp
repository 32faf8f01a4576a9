/*
 * Turns benchmark results into rows of a seven-column Markdown table on standard output. The
 * header must be printed before the rows for them to form a table. Each figure's row carries text
 * already formatted by its caller, and only the ratio, target and verdict are worked out here.
 */
#include "bench/figure_table.h"

#include <cmath>
#include <cstdio>

namespace tarvolin {

void print_table_header() {
    std::printf("| figure | measured | against | peer | ratio | target | met |\n");
    std::printf("|---|---:|---|---:|---:|---|---|\n");
}

void print_section(const std::string& title) {
    // Six empty cells after the title keep the row at seven columns.
    std::printf("| **%s** | | | | | | |\n", title.c_str());
}

static std::string target_text(const Target& target) {
    char text[32];
    switch (target.kind) {
        case Target::AT_MOST:
            std::snprintf(text, sizeof text, "≤ %g", target.bound);
            return text;
        case Target::BELOW:
            std::snprintf(text, sizeof text, "< %g", target.bound);
            return text;
        case Target::NONE:
            break;
    }
    return "";
}

// A NaN ratio fails both comparisons, so under a target it reads as not met.
static const char* verdict(const Figure& figure) {
    switch (figure.target.kind) {
        case Target::AT_MOST:
            return figure.ratio <= figure.target.bound ? "yes" : "**no**";
        case Target::BELOW:
            return figure.ratio < figure.target.bound ? "yes" : "**no**";
        case Target::NONE:
            break;
    }
    return "";
}

void print_figure(const Figure& figure) {
    char ratio[32];
    // Two decimals would show 0.0012 as 0.00, so small ratios get two significant digits; a zero
    // peer gives the dash.
    if (std::isfinite(figure.ratio))
        std::snprintf(ratio, sizeof ratio, figure.ratio < 0.01 ? "%.2g" : "%.2f", figure.ratio);
    else
        std::snprintf(ratio, sizeof ratio, "—");
    std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", figure.name.c_str(),
                figure.measured.c_str(), figure.against.c_str(), figure.peer.c_str(), ratio,
                target_text(figure.target).c_str(), verdict(figure));
    // Shows each row at once, even through a pipe, while later benchmarks still run.
    std::fflush(stdout);
}

std::string format_duration(double nanoseconds) {
    char text[32];
    if (nanoseconds < 1e3)
        std::snprintf(text, sizeof text, "%.0f ns", nanoseconds);
    else if (nanoseconds < 1e6)
        std::snprintf(text, sizeof text, "%.3g µs", nanoseconds / 1e3);
    else if (nanoseconds < 1e9)
        std::snprintf(text, sizeof text, "%.3g ms", nanoseconds / 1e6);
    else
        std::snprintf(text, sizeof text, "%.3g s", nanoseconds / 1e9);
    return text;
}

std::string format_count(double count) {
    // Halves round away from zero: 2.5 becomes 3.
    auto whole = static_cast<long long>(std::llround(count));
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where a multiple of three digits remains: 307200 gets it at i = 3.
        if (i != 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return whole < 0 ? "-" + text : text;
}

}  // namespace tarvolin
