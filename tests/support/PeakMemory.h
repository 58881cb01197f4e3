#pragma once
// How far this process's peak memory (its resident set at its highest) rose
// during a step: the peak is brought down to the present when a PeakMemory
// is made, and Growth() is the peak since then above the resident set of
// that moment. Where the peak cannot be brought down, the growth counts from
// the peak before the step, which can only tell less.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace ts {

class PeakMemory {
public:
    PeakMemory() {
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = std::max(Field("VmRSS:"), Field("VmHWM:"));
    }
    // In bytes.
    std::uint64_t Growth() const {
        const std::uint64_t peak = Field("VmHWM:");
        return peak > start_ ? peak - start_ : 0;
    }

private:
    // A field of /proc/self/status, in bytes.
    static std::uint64_t Field(std::string_view name) {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (!line.starts_with(name)) continue;
            std::istringstream kib(line.substr(name.size()));
            std::uint64_t value = 0;
            kib >> value;
            return value << 10;
        }
        ADD_FAILURE() << "no " << name << " in /proc/self/status";
        return 0;
    }

    std::uint64_t start_ = 0;
};

} // namespace ts
