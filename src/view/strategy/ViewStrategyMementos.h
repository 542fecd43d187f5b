#pragma once
#include "platform/geometry/ProjSys.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"

#include <cstdint>

// A view's state as the previous-view stack keeps it: the window viewport's memento, the grid's, the shade mode
// and the two UCS-icon flags.
class IQUORViewStrategyMemento : public krt::IMemento
{
public:
    virtual std::size_t GetMemSize() const = 0;

    krt::Ref<krt::IMemento> viewport;
    krt::Ref<krt::IMemento> grid;
    std::uint16_t shadeMode = 0;
    bool ucsIconOn = true;
    bool ucsIconAtOrigin = true;
};

// The 3D strategy's memento adds the projection system. Only its reference system counts as a change:
// perspective, target distance and clip planes are restored but not compared.
class CQUORView3DStrategyMemento final : public IQUORViewStrategyMemento
{
public:
    explicit CQUORView3DStrategyMemento(const krt::geom::CProjSys& proj) : projSys(proj) {}
    std::size_t GetMemSize() const override { return sizeof(*this); }

    krt::geom::CProjSys projSys;
};
