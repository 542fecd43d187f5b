#pragma once

#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/IEntVisitor.h"

namespace qor {

// Implements what every concrete kind repeats: its type code, the two visits, and copying, restoring and
// comparing through the kind's own AssignValues (const Self&) and EqualValues (const Self&) const.
template <class Self, class Base, EntType Type>
class TEntKind : public Base
{
public:
    static constexpr EntType kType = Type;

    EntType GetType() const override { return Type; }
    void Accept(IEntVisitor& visitor) override { visitor.visit(static_cast<Self&>(*this)); }
    void Accept(IConstEntVisitor& visitor) const override { visitor.visit(static_cast<const Self&>(*this)); }

protected:
    using Base::Base;

    CEnt* NewCopy() const override { return new Self(static_cast<const Self&>(*this)); }
    void AssignKindValues(const CEnt& other) override
    {
        static_cast<Self&>(*this).AssignValues(static_cast<const Self&>(other));
    }
    bool HasSameKindValues(const CEnt& other) const override
    {
        return other.GetType() == Type && static_cast<const Self&>(*this).EqualValues(static_cast<const Self&>(other));
    }
};

} // namespace qor
