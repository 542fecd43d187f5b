#pragma once

#include "platform/kit/CPolyValue.h"

#include <cstdint>

class QComboBox;

namespace krt {

// What the property grid tells its owner. The handlers may refill the grid (ResetData and InsertProperty)
// and run modal dialogs; the grid stays sound across both.
class IPropertyCtrlEvent
{
public:
    virtual ~IPropertyCtrlEvent() = default;
    // Fills a row's drop-down list (addItem with the value as item data); a list left empty is filled from
    // the row type's EnumValues.
    virtual void OnFillList(std::int32_t /*id*/, QComboBox& /*list*/) {}
    // Asked before a value is kept; may change the value; false refuses it.
    virtual bool OnValidateValue(std::int32_t /*id*/, std::uint32_t /*flags*/, CPolyValue& /*value*/) { return true; }
    virtual void OnValueChanged(std::int32_t id, const CPolyValue& value) = 0;
    virtual void OnFocusProperty(std::int32_t /*id*/, bool /*gained*/) {}
    // True with the limits of an integer row that has them.
    virtual bool OnGetRange(std::int32_t /*id*/, std::uint32_t /*flags*/, std::int32_t& /*minimum*/,
                            std::int32_t& /*maximum*/)
    {
        return false;
    }
    virtual void OnButtonClick(std::int32_t /*id*/) {}
    // The keyboard focus has left the grid.
    virtual void OnLeaveControl() {}
};

} // namespace krt
