/*
 * Keeps a drawing's flags, colour and image list, and reports changes of colour and images to the
 * document's event while the drawing is in its manager. Image entities drive the list through
 * CountImageUse, which keeps a count per image and adjusts the document's current image. Copies
 * made for mementos carry values but no entities.
 */
#include "platform/model/data/CDrawing.h"

#include "platform/model/core/CHandleGestorFoo.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/data/CRasterImage.h"

#include <algorithm>

namespace qor {

CDrawing::CDrawing(const krt::String& name, CData* data, CHandleGestorFoo* handles, std::uint32_t tableFlags,
                   CDrawingType* type, bool detached)
    : ITableItem(name, drawingflag::Visible, data), m_type(type), m_tableFlags(tableFlags), m_detached(detached),
      m_ents(CEntTable::Kind::Drawing, data, this, nullptr)
{
    if (handles)
        handles->Assign(*this);
}

// The copy gets an empty private entity table, no use counts and m_inManager false, so changes
// made to it are not announced.
CDrawing::CDrawing(const CDrawing& other)
    : ITableItem(other), m_type(other.m_type), m_color(other.m_color), m_tableFlags(other.m_tableFlags),
      m_detached(true), m_images(other.m_images), m_ents(CEntTable::Kind::Private, nullptr, nullptr, nullptr)
{}

std::uint32_t CDrawing::GetTypeId() const
{
    return m_type ? m_type->GetId() : 0;
}

bool CDrawing::IsInserted() const
{
    return m_inManager;
}

namespace {

std::uint32_t WithFlag(std::uint32_t flags, std::uint32_t flag, bool on)
{
    // With flags 0x11, switching 0x10 off gives 0x11 & ~0x10 = 0x1; the other bits keep their
    // state.
    return on ? flags | flag : flags & ~flag;
}

} // namespace

void CDrawing::SetVisible(bool visible)
{
    SetFlags(WithFlag(GetFlags(), drawingflag::Visible, visible));
}

void CDrawing::SetLocked(bool locked)
{
    SetFlags(WithFlag(GetFlags(), drawingflag::Locked, locked));
}

void CDrawing::SetHidden(bool hidden)
{
    SetFlags(WithFlag(GetFlags(), drawingflag::Hidden, hidden));
}

void CDrawing::SetUseColor(bool use)
{
    SetFlags(WithFlag(GetFlags(), drawingflag::UseColor, use));
}

void CDrawing::SetColor(std::uint32_t color)
{
    if (color == m_color)
        return;
    m_color = color;
    AnnounceChange();
}

void CDrawing::AddImage(CRasterImage* image)
{
    // Null and an image already listed are ignored, so the list holds an image once however many
    // entities place it.
    if (!image || std::find(m_images.begin(), m_images.end(), image) != m_images.end())
        return;
    m_images.emplace_back(image);
    AnnounceChange();
}

bool CDrawing::RemoveImage(CRasterImage* image)
{
    const auto found = std::find(m_images.begin(), m_images.end(), image);
    if (found == m_images.end())
        return false;
    m_images.erase(found);
    AnnounceChange();
    return true;
}

void CDrawing::CountImageUse(CRasterImage* image, int delta)
{
    if (!image || delta == 0)
        return;
    // An image not yet counted gets an entry of 0 here; if the delta is negative, that entry is
    // erased again below.
    std::uint32_t& uses = m_imageUses[image];
    CData* data = GetData();
    if (delta > 0) {
        uses += static_cast<std::uint32_t>(delta);
        AddImage(image);
        if (data && !data->GetCurImage())
            data->SetCurImage(image);
        return;
    }
    const auto removed = static_cast<std::uint32_t>(-delta);
    // With 3 uses and a delta of -1, 2 remain and the image stays; with 1 use, 1 > 1 fails and the
    // image is dropped.
    if (uses > removed) {
        uses -= removed;
        return;
    }
    // The last entity placing it left: an image nothing shows is neither listed nor calibrated.
    m_imageUses.erase(image);
    RemoveImage(image);
    // The most recently listed remaining image takes over: after C leaves A, B, C, B becomes
    // current. With none left in this drawing, the current image becomes null.
    if (data && data->GetCurImage() == image)
        data->SetCurImage(m_images.empty() ? nullptr : m_images.back().get());
}

void CDrawing::AnnounceChange() const
{
    // Drawings outside the manager, such as stand-by ones and copies, stay silent.
    if (!m_inManager || !GetData())
        return;
    if (CQuorSourceEvent* document = GetData()->GetSourceEvent())
        document->NotifyChangedDrawing(const_cast<CDrawing*>(this));
}

krt::Ref<ITableItem> CDrawing::NewCopy() const
{
    return krt::Ref<ITableItem>::Adopt(new CDrawing(*this));
}

void CDrawing::AssignValues(const ITableItem& other)
{
    const auto& drawing = static_cast<const CDrawing&>(other);
    // The images are not the drawing's values: they follow its image entities, which undo restores itself.
    m_color = drawing.m_color;
}

bool CDrawing::EqualValues(const ITableItem& other) const
{
    const auto& drawing = static_cast<const CDrawing&>(other);
    // Compares just what AssignValues restores, so drawings that differ only in their images count
    // as equal here.
    return m_color == drawing.m_color;
}

} // namespace qor
