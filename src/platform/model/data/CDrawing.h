#pragma once

#include "platform/kit/Ref.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/tables/ITableItem.h"

#include <unordered_map>
#include <vector>

namespace qor {

class CData;
class CDrawingType;
class CHandleGestorFoo;
class CRasterImage;

// A drawing ("strato") of a document: its own entity table, a type, and what the user sets (name, visible,
// locked, forced colour). Flags: 1 visible, 0x10 locked. It belongs to the drawing manager of its document
// and restores from mementos (name, flags and colour) in place; its images follow its image entities. Its use count
// (GetNoRef) counts what refers to it from the model besides its entities.
class CDrawing final : public ITableItem
{
public:
    // detached true makes a stand-by drawing that is never added (a dialog's new record). tableFlags are kept
    // as they come from the document, for drawings made alike.
    CDrawing(const krt::String& name, CData* data, CHandleGestorFoo* handles, std::uint32_t tableFlags,
             CDrawingType* type, bool detached);

    CDrawingType* GetDrawingType() const noexcept { return m_type.get(); }
    // The type's id, 0 without a type.
    std::uint32_t GetTypeId() const;

    bool IsVisible() const noexcept { return (GetFlags() & drawingflag::Visible) != 0; }
    void SetVisible(bool visible);
    bool IsLocked() const noexcept { return (GetFlags() & drawingflag::Locked) != 0; }
    void SetLocked(bool locked);
    bool IsHidden() const noexcept { return (GetFlags() & drawingflag::Hidden) != 0; }
    void SetHidden(bool hidden);
    // The forced drawing colour: when UseColor, every entity of the drawing is drawn in GetColor.
    bool UseColor() const noexcept { return (GetFlags() & drawingflag::UseColor) != 0; }
    void SetUseColor(bool use);
    std::uint32_t GetColor() const noexcept { return m_color; }
    void SetColor(std::uint32_t color);
    bool IsDetached() const noexcept { return m_detached; }
    std::uint32_t GetTableFlags() const noexcept { return m_tableFlags; }

    CEntTable& GetEntTable() noexcept { return m_ents; }
    const CEntTable& GetEntTable() const noexcept { return m_ents; }

    // Images of the drawing, in order; the document keeps one current.
    void AddImage(CRasterImage* image);
    bool RemoveImage(CRasterImage* image);
    std::uint32_t GetNoImages() const noexcept { return static_cast<std::uint32_t>(m_images.size()); }
    CRasterImage* GetImage(std::uint32_t index) const { return m_images.at(index).get(); }
    // An image entity of the drawing entering (+1) or leaving (-1) the model: an image is among the drawing's
    // images while an entity of it places the image, and the document's current image is one that is.
    void CountImageUse(CRasterImage* image, int delta);

    bool IsInserted() const override;

protected:
    krt::Ref<ITableItem> NewCopy() const override;
    void AssignValues(const ITableItem& other) override;
    bool EqualValues(const ITableItem& other) const override;
    // A drawing's changes go to the document's event as a changed drawing.
    void AnnounceChange() const override;

private:
    friend class CDrawingManager;
    CDrawing(const CDrawing& other);

    krt::Ref<CDrawingType> m_type;
    std::uint32_t m_color = 7;
    std::uint32_t m_tableFlags;
    bool m_detached;
    bool m_inManager = false;
    std::vector<krt::Ref<CRasterImage>> m_images;
    // The entities of the drawing in the model that place each image; not part of the drawing's values.
    std::unordered_map<const CRasterImage*, std::uint32_t> m_imageUses;
    CEntTable m_ents;
};

} // namespace qor
