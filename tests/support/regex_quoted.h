// Text for a death test's or a matcher's regular expression that matches
// the given text exactly, its special characters escaped.
#pragma once

#include <string>

namespace brimsett {

inline std::string regex_quoted(const std::string& text) {
    std::string quoted;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) quoted += '\\';
        quoted += c;
    }
    return quoted;
}

}  // namespace brimsett
