/*
 * Gives the host and plugins one shared form for positions, pixels, angles, colours and playlist
 * numbers. The structs hold their values directly and own nothing, so copies are independent.
 * Their defaulted equality compares member by member with no tolerance.
 */
#pragma once
// Plain value types shared by the host and its plugins.

#include <cmath>
#include <cstdint>

struct Vector {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    constexpr Vector() = default;
    constexpr Vector(float x, float y, float z) : X(x), Y(y), Z(z) {}
    // Explicit, so a lone float never turns into a vector unnoticed.
    constexpr explicit Vector(float all) : X(all), Y(all), Z(all) {}

    constexpr Vector operator+(const Vector& o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
    constexpr Vector operator-(const Vector& o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
    // Multiplies component by component; use dot or cross for the vector products.
    constexpr Vector operator*(const Vector& o) const { return {X * o.X, Y * o.Y, Z * o.Z}; }
    constexpr Vector operator/(const Vector& o) const { return {X / o.X, Y / o.Y, Z / o.Z}; }
    constexpr Vector operator*(float f) const { return {X * f, Y * f, Z * f}; }
    constexpr Vector operator/(float f) const { return {X / f, Y / f, Z / f}; }
    constexpr Vector operator-() const { return {-X, -Y, -Z}; }
    constexpr Vector& operator+=(const Vector& o) { return *this = *this + o; }
    constexpr Vector& operator-=(const Vector& o) { return *this = *this - o; }
    constexpr bool operator==(const Vector&) const = default;

    float magnitude() const { return std::sqrt(X * X + Y * Y + Z * Z); }
    static constexpr float dot(const Vector& a, const Vector& b) {
        return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
    }
    // Order matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping them gives (0, 0, -1).
    static constexpr Vector cross(const Vector& a, const Vector& b) {
        return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
    }
};

struct Vector2 {
    int X = 0;
    int Y = 0;
    constexpr bool operator==(const Vector2&) const = default;
};

struct Vector2F {
    float X = 0.0f;
    float Y = 0.0f;
    constexpr bool operator==(const Vector2F&) const = default;
};

// 65536 units make a full turn.
struct Rotator {
    // Angles are not wrapped: 0 and 65536 point the same way but compare unequal. A quarter turn
    // is 16384.
    int Pitch = 0;
    int Yaw = 0;
    int Roll = 0;
    constexpr bool operator==(const Rotator&) const = default;
};

// Colour channels as the canvas takes them: 0 to 255 each.
struct LinearColor {
    float R = 0.0f;
    float G = 0.0f;
    float B = 0.0f;
    float A = 0.0f;
    constexpr bool operator==(const LinearColor&) const = default;
};

// The game's matchmaking playlists, by the numbers the game uses.
enum class Playlist : int {
    // The numbering jumps from 6 to 12, so keep each value explicit.
    CASUAL_STANDARD = 0,
    CASUAL_DOUBLES = 1,
    CASUAL_DUELS = 2,
    CASUAL_CHAOS = 3,
    RANKED_STANDARD = 4,
    RANKED_DOUBLES = 5,
    RANKED_DUELS = 6,
    EXTRAS_RUMBLE = 12,
    EXTRAS_DROPSHOT = 13,
    EXTRAS_HOOPS = 14,
    EXTRAS_SNOWDAY = 15,
    EXTRAS_HEATSEEKER = 16,
};

// Numbered separately from Playlist: 1 is COMPETITIVE here but CASUAL_DOUBLES there.
enum class PlaylistCategory : int {
    CASUAL = 0,
    COMPETITIVE = 1,
    TOURNAMENT = 2,
    EXTRAS = 3,
};
