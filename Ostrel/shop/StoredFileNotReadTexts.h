#pragma once
// The toast of a purchase refused because the stored file could not be read yet: the balance and
// the day's purchase counts are still the defaults, so nothing is bought against them.

#include <string>

namespace ostrel::shop {

inline const char* const storedFileNotReadTitle = "Points not loaded yet";

inline std::string storedFileNotReadText(const std::string& name) {
    return "Your stored points could not be read yet, so " + name +
           " cannot be bought. Try again in a moment.";
}

}  // namespace ostrel::shop
