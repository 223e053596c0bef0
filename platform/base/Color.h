/*
 * Builds, blends, compares and packs colours, all as constexpr operations on plain values.
 * Construction and multiplication leave channels unclamped; Lerp limits its blend factor, and
 * ToArgb32 limits the channels themselves.
 */
#pragma once
// Colours as four floats in [0, 1], straight (not premultiplied) alpha.

#include <cstdint>

namespace platform {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    /// From 0xRRGGBB or 0xRRGGBBAA written as hex text colours are ("#3fa9f5").
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                static_cast<float>(rgb & 0xff) / 255.0f, alpha};
    }
    static constexpr Color Lerp(Color a, Color b, float t) {
        // Limiting t stops extrapolation past either end: 1.5 is treated as 1.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Compares the floats exactly, so two colours that pack to the same 32 bits can still be
    // unequal.
    constexpr bool operator==(const Color&) const = default;
    /// 8-bit channels packed as 0xAARRGGBB.
    constexpr std::uint32_t ToArgb32() const {
        // The clamp keeps each channel within 8 bits, so it can't spill into its neighbour when
        // shifted. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
        auto c = [](float v) {
            v = v < 0 ? 0 : (v > 1 ? 1 : v);
            return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
        };
        return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
    }
};

}  // namespace platform
