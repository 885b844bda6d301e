#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "null_handle.h"
#include "pluginsdk/detail/objects.h"
#include "pluginsdk/wrappers.h"

using pluginsdk::detail::live;

namespace {

pluginsdk::detail::CVarObject* object(std::uintptr_t address) {
    return reinterpret_cast<pluginsdk::detail::CVarObject*>(address);
}

// A number written in [first, end) that lies beyond a double's range: the largest double with its
// sign when it is too large, 0 when too small. The power of ten of its first digit other than 0,
// with the exponent added, tells which.
double beyondRange(const char* first, const char* end) {
    const bool negative = *first == '-';
    long long place = 0;
    bool significant = false;
    bool afterPoint = false;
    const char* at = first + (negative ? 1 : 0);
    for (; at != end && *at != 'e' && *at != 'E'; ++at) {
        if (*at == '.') {
            afterPoint = true;
        } else if (!significant && *at == '0') {
            place -= afterPoint ? 1 : 0;
        } else if (!significant) {
            significant = true;
            place -= afterPoint ? 1 : 0;
        } else {
            place += afterPoint ? 0 : 1;
        }
    }
    long long exponent = 0;
    if (at != end) {
        ++at;
        const bool below = at != end && *at == '-';
        at += at != end && (*at == '-' || *at == '+') ? 1 : 0;
        for (; at != end && exponent < 1'000'000'000; ++at) {
            exponent = exponent * 10 + (*at - '0');
        }
        exponent = below ? -exponent : exponent;
    }
    if (place + exponent < 0) {
        return 0.0;
    }
    constexpr double largest = std::numeric_limits<double>::max();
    return negative ? -largest : largest;
}

// The number at the start of the text (after blanks and one sign), or nothing when it does not
// start with one.
std::optional<double> leadingNumber(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && (*first == ' ' || *first == '\t')) {
        ++first;
    }
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') {
            return std::nullopt;  // one sign only: "+-5" is not a number
        }
    }
    double value = 0.0;
    auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        return beyondRange(first, end);
    }
    if (error != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

int CVarWrapper::getIntValue() const {
    // Checked here although getStringValue checks again, so that a null handle is reported under
    // the name of this call and counted once.
    if (!live(memory_address, "CVarWrapper", "getIntValue")) {
        return 0;
    }
    const auto number = leadingNumber(getStringValue());
    if (!number) {
        return 0;
    }
    // Saturate instead of overflowing: a text beyond the 32-bit range reads as its limit.
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Clamping comes before the cast because converting an out-of-range double to int is
    // undefined. "3000000000" reads as 2147483647, and "-2.9" is cut towards zero to -2.
    return static_cast<int>(std::trunc(std::clamp(*number, lo, hi)));
}

float CVarWrapper::getFloatValue() const {
    if (!live(memory_address, "CVarWrapper", "getFloatValue")) {
        return 0.0f;
    }
    const auto number = leadingNumber(getStringValue());
    if (!number) {
        return 0.0f;
    }
    constexpr double limit = std::numeric_limits<float>::max();
    // A double beyond the float range is held at the largest float: "1e300" reads as that limit.
    return static_cast<float>(std::clamp(*number, -limit, limit));
}

bool CVarWrapper::getBoolValue() const {
    if (!live(memory_address, "CVarWrapper", "getBoolValue")) {
        return false;
    }
    const std::string text = getStringValue();
    // The match is exact, case included: "True" holds no number and reads as false. "0.5" is true
    // here, although getIntValue reads it as 0.
    if (text == "true") {
        return true;
    }
    const auto number = leadingNumber(text);
    return number && *number != 0.0;
}

std::string CVarWrapper::getStringValue() const {
    return live(memory_address, "CVarWrapper", "getStringValue") ? object(memory_address)->value()
                                                                 : std::string();
}

std::string CVarWrapper::getCVarName() const {
    return live(memory_address, "CVarWrapper", "getCVarName") ? object(memory_address)->name()
                                                              : std::string();
}

std::string CVarWrapper::getDescription() const {
    return live(memory_address, "CVarWrapper", "getDescription")
               ? object(memory_address)->description()
               : std::string();
}

void CVarWrapper::setValue(std::string value) {
    if (live(memory_address, "CVarWrapper", "setValue")) {
        object(memory_address)->setValue(std::move(value));
    }
}

void CVarWrapper::setValue(int value) {
    // The null check is left to the string overload, which runs after the formatting.
    setValue(std::to_string(value));
}

void CVarWrapper::setValue(float value) {
    // Shortest text that reads back to the same float: 20.0f is "20", 7.5f is "7.5".
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // std::to_chars writes no terminating zero, so the string is built from the range up to end.
    // An infinity or NaN is stored as text that getFloatValue reads back as 0.
    setValue(error == std::errc() ? std::string(buffer, end) : std::string("0"));
}

void CVarWrapper::addOnValueChanged(ChangedCallback callback) {
    if (live(memory_address, "CVarWrapper", "addOnValueChanged")) {
        // On a null handle the callback is dropped, so it will not run for later changes.
        object(memory_address)->addOnValueChanged(std::move(callback));
    }
}
