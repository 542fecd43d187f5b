#pragma once

#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/entities/CEntCollection.h"

#include <initializer_list>

class CQUOR;
class IEntSelectorStrategy;

// What the modify commands share beyond the operation framework.
namespace modify {

// A filter that lets only the given kinds be picked, the selected ones among them too or not.
krt::Ref<IEntSelectorStrategy> KindFilter(std::initializer_list<qor::EntType> kinds, bool selectedToo = true);

// The geometric equality of the modify commands: |a - b| <= |b| 1e-12 + 1e-12, exact when b is not finite.
bool IsEqual(double a, double b) noexcept;
bool IsEqualXY(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b) noexcept;

// The selection as a collection of its own, since the host may change the selection while a command walks it.
qor::CEntCollection WorkingSet(const CQUOR& quor);

} // namespace modify
