#pragma once

#include <cstdint>

namespace qor {
class CEnt;
}

// The rules about what may be changed on an entity and when two values count as the same, shared by the
// property palette and the property dialogs so that both refuse and accept the same things.

// The entity's user type grants the right (an entity without a user type grants nothing).
bool EntGrants(const qor::CEnt& ent, std::uint32_t right);
// The entity lies in a drawing of a special type (any type id but 0): it cannot be moved to another drawing.
bool InSpecialDrawing(const qor::CEnt& ent);
// The entity may be moved to another drawing: right DrawingRow and an ordinary drawing.
bool CanChangeEntDrawing(const qor::CEnt& ent);
// The layer and the linetype may be changed: the right and the item's own consent.
bool CanChangeEntLayer(const qor::CEnt& ent);
bool CanChangeEntLtype(const qor::CEnt& ent);

// Two values match when |a - b| <= |b| x 1e-12 + 1e-12; a value that is not finite only matches itself.
bool SameValue(double a, double b);
