#pragma once

#include "platform/kit/IRefCounter.h"

#include <cstdint>

namespace qor {

class CQuorUserType;

// The root of every model object that others may hold: entities, table items, drawings. It carries a
// reference count (objects start with their creator's reference), a handle unique within its document and
// the user type that grants rights and answers the host's questions about it.
class IHandleObject : public krt::IRefCounter
{
public:
    IHandleObject(const IHandleObject& other);
    IHandleObject& operator=(const IHandleObject&) = delete;

    std::uint64_t GetHandle() const noexcept { return m_handle; }
    void SetHandle(std::uint64_t handle) noexcept { m_handle = handle; }

    // True while the object is part of the model (an entity in a table, an item in its table, a drawing in
    // the drawing manager). Objects outside it (clones, removed objects held by undo) announce nothing.
    virtual bool IsInserted() const = 0;

    // Never null: objects without their own user type answer the default one.
    CQuorUserType* GetUserType() const noexcept;
    void SetUserType(CQuorUserType* type) noexcept;

    // A value the host or a command parks on the object; 0 by default. Not part of mementos.
    virtual std::uintptr_t GetUserData() const = 0;
    virtual void SetUserData(std::uintptr_t data) = 0;

protected:
    IHandleObject() = default;
    ~IHandleObject() override = default;

private:
    std::uint64_t m_handle = 0;
    CQuorUserType* m_userType = nullptr;
};

} // namespace qor
