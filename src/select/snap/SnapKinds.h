#pragma once
#include "resources/strings/Str.h"

#include <array>
#include <cstdint>
#include <optional>

// The object-snap kinds of the whole system. Kind n is the mask bit 1 << (n - 1); a snapper keeps the low twelve
// bits of a mask. Apparent intersection and kind 12 have a name (or none) but no computer.
enum class SnapKind : std::uint32_t
{
    None = 0,
    EndPoint = 1,
    MidPoint = 2,
    Intersection = 3,
    ApparentIntersection = 4,
    Centre = 5,
    Quadrant = 6,
    Tangent = 7,
    Perpendicular = 8,
    Insertion = 9,
    Node = 10,
    Nearest = 11,
    Reserved = 12,
};

constexpr std::uint32_t SnapBit(SnapKind kind) noexcept
{
    return kind == SnapKind::None ? 0u : 1u << (static_cast<std::uint32_t>(kind) - 1);
}

// Masks: the twelve kind bits, and the bits beyond them that belong to the controller and the operations.
namespace snapmask {
inline constexpr std::uint32_t kKinds = 0xFFF;
inline constexpr std::uint32_t kFreeDrawing = 0x10000;   // the next point is not snapped at all
inline constexpr std::uint32_t kCoordDialog = 0x20000;   // the point comes from the coordinate-entry dialog
inline constexpr std::uint32_t kNoTemporary = 0x8000000; // no one-shot snap mode: the running snap applies
inline constexpr std::uint32_t kTangentPerpendicular = (1u << 6) | (1u << 7);
} // namespace snapmask

// The string of a kind's name; none for kinds 0 and 12 and any value above 12.
std::optional<qor::Str> SnapKindName(std::uint32_t kind) noexcept;
