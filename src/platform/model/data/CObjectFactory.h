#pragma once

#include "platform/geometry/Point.h"
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "platform/model/core/ModelTypes.h"

namespace qor {

class CEnt;
class CHandleGestorFoo;

// Creates the entities of a document: each creation returns a new entity with one reference (the caller's,
// dropped after inserting it) and its handle. A host may derive from it to give its own kinds their user
// types. Create(type) makes an empty entity of any built-in kind (file readers).
class CObjectFactory : public krt::IRefCounter
{
public:
    static krt::Ref<CObjectFactory> Create(CHandleGestorFoo* handles = nullptr);

    CHandleGestorFoo* GetHandleGestor() const noexcept { return m_handles.get(); }
    void SetHandleGestor(CHandleGestorFoo* handles);

    // An entity of the kind with default values, or null for a code the model does not know.
    virtual krt::Ref<CEnt> CreateEnt(EntType type);
    template <class T>
    krt::Ref<T> Create()
    {
        return krt::Ref<T>(static_cast<T*>(CreateEnt(T::kType).get()));
    }
    // Gives a new handle to an entity made elsewhere (clones).
    void Register(CEnt& ent);

    // The one place where entities are constructed (each kind befriends the factory).
    template <class Kind>
    static Kind* MakeEnt()
    {
        return new Kind();
    }

protected:
    explicit CObjectFactory(CHandleGestorFoo* handles);
    ~CObjectFactory() override;

private:
    krt::Ref<CHandleGestorFoo> m_handles;
};

} // namespace qor
