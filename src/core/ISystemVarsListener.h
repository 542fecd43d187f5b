#pragma once

#include "core/VarId.h"

// What the application settings tell the open documents: each live controller registers one and forwards the
// id to its own change events, in the order the controllers registered.
class ISystemVarsListener
{
public:
    virtual ~ISystemVarsListener() = default;
    virtual void OnSystemVarChanged(VarId id) = 0;
};

// The process's dynamic-input windows, which take some settings at the moment they change.
class IDynInputControl
{
public:
    virtual ~IDynInputControl() = default;
    virtual void SetDynamicInput(bool enabled) = 0;
    virtual void SetOpacity(int percent) = 0;
    virtual void SetSizeIndex(int index) = 0;
};
