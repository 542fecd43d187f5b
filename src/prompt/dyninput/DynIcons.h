#pragma once

namespace krt {
class GDC;
}

// The three small icons of the dynamic input, 11 x 11 pixels, drawn over what is below (their white is see-through):
// the padlock of a locked field, the down arrow of a label with options, the warning of a message.
enum class DynIcon
{
    Lock,
    Options,
    Message
};

inline constexpr int kLockIconSize = 11;

void DrawIcon(krt::GDC& dc, DynIcon icon, int x, int y);
