#pragma once
// The goal mouth the shot-accuracy bonus and the goal overlay measure, in world units: x from
// -892 to 892 and z from 0 to 642, on the goal line at y = 5120.

namespace ostrel::goalMouth {

inline constexpr float halfWidth = 892.0f;
inline constexpr float height = 642.0f;
inline constexpr float lineY = 5120.0f;

}  // namespace ostrel::goalMouth
