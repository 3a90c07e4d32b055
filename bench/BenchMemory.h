#pragma once
// What the benchmarks measure memory with: the kernel's figures of this
// process, a way to start a new peak, and the text a child process sends back.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// A line of /proc/self/status ("VmRSS", "VmHWM") in bytes; 0 when unknown.
inline double StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::atof(line.c_str() + field.size() + 1) * 1024;
    return 0;
}

// Starts a new peak: the kernel's high-water mark falls back to the present use.
inline void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Everything readable from `fd` until its writer closes it; closes `fd`.
inline std::string ReadAll(int fd) {
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(fd);
    return text;
}

}  // namespace bench
