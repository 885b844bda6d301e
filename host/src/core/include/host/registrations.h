#pragma once
// What the loaded plugin registered with the host, in the order it did so: its game hooks and
// drawables, and its settings variables with every argument of the registration.

#include <string>
#include <vector>

namespace host {

// How a callback was registered: a hook that runs before the game function, after it, after it
// with the caller, or a canvas drawable (which names no function).
enum class HookKind { Pre, Post, PostWithCaller, Drawable };

struct HookRegistration {
    std::string function;  // empty for a drawable
    HookKind kind = HookKind::Pre;
    bool operator==(const HookRegistration&) const = default;
};

struct CVarRegistration {
    std::string name;
    std::string defaultValue;
    std::string description;
    bool searchable = false;
    bool hasMin = false;
    float min = 0.0f;
    bool hasMax = false;
    float max = 0.0f;
    bool saveToCfg = false;
    bool operator==(const CVarRegistration&) const = default;
};

struct Registrations {
    std::vector<HookRegistration> hooks;  // hooks and drawables together, in one order
    std::vector<CVarRegistration> cvars;  // every call, also one the host refused
};

}  // namespace host
