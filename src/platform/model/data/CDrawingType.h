#pragma once

#include "platform/kit/IRefCounter.h"
#include "platform/kit/String.h"

#include <cstdint>

namespace qor {

class CDrawing;

// The host's listener on the drawings of one type.
class IDrawingsNotifier
{
public:
    virtual ~IDrawingsNotifier() = default;
    virtual void OnDrawingAdded(CDrawing* drawing, std::uint32_t token) = 0;
    virtual bool CanRemoveDrawing(CDrawing* drawing) = 0;
    virtual void OnDrawingRemoved(CDrawing* drawing) = 0;
    virtual void OnDrawingActivated(CDrawing* drawing) = 0;
    virtual void OnDrawingChanged(CDrawing* drawing, const krt::String& name, bool visible, bool locked, bool useColor,
                                  std::uint32_t color) = 0;
};

// What the user may do with the drawings of a type.
struct TDrawingTypeRights
{
    bool canModify = true;
    bool canDelete = true;
    bool canDeleteCurrent = true;
    bool canDeleteWithEnts = true; // a drawing that holds entities may be deleted
};

// A kind of drawing that the host registers in a document's drawing manager ("strati": graphic, named
// entities, terrain model, road, ...): its id, name, icon, what the user may do with its drawings, the
// host's listener, and the host's say before a new drawing of the type is made.
class CDrawingType : public krt::IRefCounter
{
public:
    CDrawingType(std::uint32_t id, krt::String name, TDrawingTypeRights rights = {}, const void* icon = nullptr,
                 IDrawingsNotifier* notifier = nullptr)
        : m_id(id), m_name(std::move(name)), m_icon(icon), m_rights(rights), m_notifier(notifier)
    {}

    std::uint32_t GetId() const noexcept { return m_id; }
    const krt::String& GetName() const noexcept { return m_name; }
    // The host's icon for the type, opaque to the model; null when there is none.
    const void* GetIcon() const noexcept { return m_icon; }
    bool CanModifyDrawing() const noexcept { return m_rights.canModify; }
    bool CanDeleteDrawing() const noexcept { return m_rights.canDelete; }
    bool CanDeleteDrawingCur() const noexcept { return m_rights.canDeleteCurrent; }
    bool CanDeleteDrawingWithEnts() const noexcept { return m_rights.canDeleteWithEnts; }
    IDrawingsNotifier* GetNotifier() const noexcept { return m_notifier; }
    void SetNotifier(IDrawingsNotifier* notifier) noexcept { m_notifier = notifier; }

    // Asked before a new drawing of the type is accepted; the type may change the name and hands out a
    // token for the drawing. False refuses it.
    virtual bool RequestNewDrawing(krt::String& name, std::uint32_t& token);
    // Gives back a token whose drawing will not be made.
    virtual void ReleaseNewDrawing(std::uint32_t token);

protected:
    ~CDrawingType() override = default;

private:
    std::uint32_t m_id;
    krt::String m_name;
    const void* m_icon;
    TDrawingTypeRights m_rights;
    IDrawingsNotifier* m_notifier;
};

} // namespace qor
