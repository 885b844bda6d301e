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
    if (error != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

int CVarWrapper::getIntValue() const {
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
    return static_cast<float>(std::clamp(*number, -limit, limit));
}

bool CVarWrapper::getBoolValue() const {
    if (!live(memory_address, "CVarWrapper", "getBoolValue")) {
        return false;
    }
    const std::string text = getStringValue();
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
    setValue(std::to_string(value));
}

void CVarWrapper::setValue(float value) {
    // Shortest text that reads back to the same float: 20.0f is "20", 7.5f is "7.5".
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    setValue(error == std::errc() ? std::string(buffer, end) : std::string("0"));
}

void CVarWrapper::addOnValueChanged(ChangedCallback callback) {
    if (live(memory_address, "CVarWrapper", "addOnValueChanged")) {
        object(memory_address)->addOnValueChanged(std::move(callback));
    }
}
