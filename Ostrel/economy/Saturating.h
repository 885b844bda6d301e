#pragma once
// 32-bit arithmetic for points, streaks and counters that stops at the limits instead of
// overflowing.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ostrel {

constexpr std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

constexpr std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    return clampToInt32(std::int64_t{a} + std::int64_t{b});
}

constexpr std::int32_t saturatingSubtract(std::int32_t a, std::int32_t b) {
    return clampToInt32(std::int64_t{a} - std::int64_t{b});
}

}  // namespace ostrel
