#pragma once
// The --timeout SECONDS option of the headless commands: whole seconds from 1
// to 1 000 000; a transfer still running after that long is stopped.
#include <string_view>

inline bool ParseTimeout(std::string_view text, int& seconds) {
    if (text.empty() || text.size() > 7)
        return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 1000000)
        return false;
    seconds = value;
    return true;
}
