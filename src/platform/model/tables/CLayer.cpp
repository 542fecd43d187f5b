/*
 * Builds layers and changes their state; the setters compare first, so setting the same value
 * again announces nothing. Off, frozen and locked are bits of the base item's flags and go through
 * SetFlags, while colour, linetype, width and plottability are members here. The linetype is
 * shared by reference and also use-counted, so SetLtype and CountItemUses must stay in step.
 */
#include "platform/model/tables/CLayer.h"

#include "platform/model/tables/CLtype.h"

namespace qor {

CLayer::CLayer(const krt::String& name, std::uint32_t flags) : ITableItem(name, flags) {}
CLayer::CLayer(const CLayer& other) = default;
CLayer::~CLayer() = default;

krt::Ref<CLayer> CLayer::Create(const krt::String& name, std::int16_t color, CLtype* ltype, enumLineWidth width,
                                std::uint32_t flags)
{
    krt::Ref<CLayer> layer = krt::Ref<CLayer>::Adopt(new CLayer(name, flags));
    layer->m_color = color;
    layer->m_ltype = krt::Ref<CLtype>(ltype);
    layer->m_lineWidth = width;
    return layer;
}

void CLayer::SetOff(bool off)
{
    // Touches one bit only: flags 0x81 (off and frozen) become 0x01 when off is false, so the
    // layer stays frozen.
    SetFlags(off ? GetFlags() | layerflag::Off : GetFlags() & ~layerflag::Off);
}

void CLayer::SetFrozen(bool frozen)
{
    SetFlags(frozen ? GetFlags() | layerflag::Frozen : GetFlags() & ~layerflag::Frozen);
}

void CLayer::SetLocked(bool locked)
{
    SetFlags(locked ? GetFlags() | layerflag::Locked : GetFlags() & ~layerflag::Locked);
}

bool CLayer::IsLayer0() const
{
    return GetName() == "0";
}

void CLayer::SetColor(std::int16_t color)
{
    if (color == m_color)
        return;
    m_color = color;
    AnnounceChange();
}

void CLayer::SetLtype(CLtype* ltype)
{
    if (ltype == m_ltype.get())
        return;
    // Moves the use from the old linetype to the new one. The old one must be released before
    // m_ltype is overwritten, while the layer still holds it; null on either side is skipped.
    if (CountsUses()) {
        if (m_ltype)
            m_ltype->AddUse(-1);
        if (ltype)
            ltype->AddUse(+1);
    }
    m_ltype = krt::Ref<CLtype>(ltype);
    AnnounceChange();
}

void CLayer::SetLineWidth(enumLineWidth width)
{
    if (width == m_lineWidth)
        return;
    m_lineWidth = width;
    AnnounceChange();
}

void CLayer::SetPlottable(bool plot)
{
    if (plot == m_plot)
        return;
    m_plot = plot;
    AnnounceChange();
}

void CLayer::SetLayer(const krt::String& name, std::uint32_t flags, std::int16_t color, CLtype* ltype,
                      enumLineWidth width)
{
    SetName(name);
    SetFlags(flags);
    SetColor(color);
    SetLtype(ltype);
    SetLineWidth(width);
}

void CLayer::CountItemUses(int delta) const
{
    if (m_ltype)
        m_ltype->AddUse(delta);
}

krt::Ref<ITableItem> CLayer::NewCopy() const
{
    return krt::Ref<ITableItem>::Adopt(new CLayer(*this));
}

void CLayer::AssignValues(const ITableItem& other)
{
    // Counts no uses and announces nothing: OnSetMemento in the base does both around this call.
    const auto& layer = static_cast<const CLayer&>(other);
    m_color = layer.m_color;
    m_lineWidth = layer.m_lineWidth;
    m_plot = layer.m_plot;
    m_ltype = layer.m_ltype;
}

bool CLayer::EqualValues(const ITableItem& other) const
{
    const auto& layer = static_cast<const CLayer&>(other);
    return m_color == layer.m_color && m_lineWidth == layer.m_lineWidth && m_plot == layer.m_plot &&
           m_ltype == layer.m_ltype;
}

} // namespace qor
