#include "palette/extract/CQUORPropExtractor.h"

#include "dialogs/common/EntityRules.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"

using krt::CPolyValue;
using krt::geom::PNT_3D;
using qor::Str;

const krt::geom::CRightRefSys& CQUORPropExtractor::Ucs() const
{
    return GetCurUcsRefSys(*m_document);
}

bool CQUORPropExtractor::ExchangeCoordinate(krt::CPropertyExchange& exchange, PNT_3D& point, unsigned index)
{
    if (index > 2)
        return false;
    switch (exchange.mode) {
    case krt::GetValue:
        exchange.value.SetDouble(Component(point, static_cast<int>(index)));
        return false;
    case krt::SetValue:
        Component(point, static_cast<int>(index)) = exchange.value.GetDoubleValue();
        return true;
    default:
        return false;
    }
}

CPolyValue CQUORPropExtractor::PointValue(const PNT_3D& point)
{
    return CPolyValue(std::vector<double>{point.x, point.y, point.z});
}

std::optional<PNT_3D> CQUORPropExtractor::PointOf(const CPolyValue& value)
{
    if (value.GetType() != CPolyValue::DoubleArray || value.GetNoArrayElements() != 3)
        return std::nullopt;
    return PNT_3D(value.GetDoubleValue(0), value.GetDoubleValue(1), value.GetDoubleValue(2));
}

double& CQUORPropExtractor::Component(PNT_3D& point, int axis)
{
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

namespace {

template <class Item>
Item* ItemOf(const CPolyValue& value)
{
    return value.GetType() == CPolyValue::Pointer ? static_cast<Item*>(value.GetPointerValue()) : nullptr;
}

CPolyValue PointerValue(const void* item)
{
    return CPolyValue(const_cast<void*>(item));
}

// --- the current settings

using N = CQUORNoEntPropExtractor;

qor::CDrawingManager& Drawings(const N& x)
{
    return x.Doc().GetData()->GetDrawingManager();
}

constexpr TPropertyRow<N> kSettingRows[] = {
    {0x400001, Str::PropDrawing, PropType::Drawing, PROPF_TABLE_ITEM, 0,
     [](const N& x) { return PointerValue(Drawings(x).GetActiveDrawing(0)); },
     [](N& x, const CPolyValue& v) {
         if (auto* drawing = ItemOf<qor::CDrawing>(v))
             Drawings(x).SetActiveDrawing(drawing);
     }},
    {0x400002, Str::PropColor, PropType::Colors, 0, 0,
     [](const N& x) { return CPolyValue(std::int32_t{GetCurColor(x.Doc())}); },
     [](N& x, const CPolyValue& v) { SetCurColor(x.Doc(), static_cast<short>(v.GetInt32Value())); }},
    {0x400003, Str::PropLayer, PropType::Layer, PROPF_TABLE_ITEM, 0,
     [](const N& x) { return PointerValue(GetCurLayer(x.Doc())); },
     [](N& x, const CPolyValue& v) {
         if (auto* layer = ItemOf<qor::CLayer>(v))
             SetCurLayer(x.Doc(), layer);
     }},
    {0x400004, Str::PropLtype, PropType::Ltype, 0, 0, [](const N& x) { return PointerValue(GetCurLtype(x.Doc())); },
     [](N& x, const CPolyValue& v) {
         if (auto* ltype = ItemOf<qor::CLtype>(v))
             SetCurLtype(x.Doc(), ltype);
     }},
    {0x400005, Str::PropGlobalLtScale, PropType::DistPositive, 0, 0,
     [](const N& x) { return CPolyValue(GetLtypeScale(x.Doc())); },
     [](N& x, const CPolyValue& v) { SetLtypeScale(x.Doc(), v.GetDoubleValue()); }},
    {0x400007, Str::PropLineWidth, PropType::LtWidth, 0, 0,
     [](const N& x) { return CPolyValue(std::int32_t{GetCurLineWidth(x.Doc())}); },
     [](N& x, const CPolyValue& v) { SetCurLineWidth(x.Doc(), static_cast<qor::enumLineWidth>(v.GetInt32Value())); }},
    {0x400008, Str::PropThickness, PropType::Dist, 0, 0, [](const N& x) { return CPolyValue(GetThickness(x.Doc())); },
     [](N& x, const CPolyValue& v) { SetThickness(x.Doc(), v.GetDoubleValue()); }},
};

// --- the rows every entity shares

using E = CQUOREntPropExtractor;

bool InSpecialDrawing(const E& x)
{
    return ::InSpecialDrawing(*x.GetEnt());
}

constexpr TPropertyRow<E> kCommonRows[] = {
    {0x400001, Str::PropDrawing, PropType::Drawing, PROPF_TABLE_ITEM, qor::right::DrawingRow,
     [](const E& x) { return PointerValue(x.GetEnt()->GetDrawing()); },
     [](E& x, const CPolyValue& v) {
         auto* drawing = ItemOf<qor::CDrawing>(v);
         if (drawing && !InSpecialDrawing(x) && drawing != x.GetEnt()->GetDrawing())
             x.GetEnt()->ChangeDrawing(drawing);
     },
     nullptr, nullptr, [](const E& x) { return InSpecialDrawing(x) ? PROPF_READONLY : 0u; }},
    {0x400002, Str::PropColor, PropType::Colors, 0, qor::right::ColorRow,
     [](const E& x) { return CPolyValue(std::int32_t{x.GetEnt()->GetColor()}); },
     [](E& x, const CPolyValue& v) { x.GetEnt()->SetColor(static_cast<std::int16_t>(v.GetInt32Value())); }},
    {0x400003, Str::PropLayer, PropType::Layer, PROPF_TABLE_ITEM, qor::right::LayerRow,
     [](const E& x) { return PointerValue(x.GetEnt()->GetLayer()); },
     [](E& x, const CPolyValue& v) {
         if (auto* layer = ItemOf<qor::CLayer>(v))
             x.GetEnt()->SetLayer(layer);
     }},
    {0x400004, Str::PropLtype, PropType::Ltype, 0, qor::right::LtypeRow,
     [](const E& x) { return PointerValue(x.GetEnt()->GetLtype()); },
     [](E& x, const CPolyValue& v) {
         if (auto* ltype = ItemOf<qor::CLtype>(v))
             x.GetEnt()->SetLtype(ltype);
     }},
    {0x400006, Str::PropLtScale, PropType::DistPositive, 0, qor::right::LtScaleRow,
     [](const E& x) { return CPolyValue(x.GetEnt()->GetLtScale()); },
     [](E& x, const CPolyValue& v) { x.GetEnt()->SetLtScale(v.GetDoubleValue()); }},
    {0x400007, Str::PropLineWidth, PropType::LtWidth, 0, qor::right::LineWidthRow,
     [](const E& x) { return CPolyValue(std::int32_t{x.GetEnt()->GetLineWidth()}); },
     [](E& x, const CPolyValue& v) { x.GetEnt()->SetLineWidth(static_cast<qor::enumLineWidth>(v.GetInt32Value())); }},
    {0x400008, Str::PropThickness, PropType::Dist, 0, qor::right::ThicknessRow,
     [](const E& x) { return CPolyValue(x.GetEnt()->GetThickness()); },
     [](E& x, const CPolyValue& v) { x.GetEnt()->SetThickness(v.GetDoubleValue()); }},
};

} // namespace

void CQUORNoEntPropExtractor::Exchange(krt::CPropertyExchange& exchange)
{
    m_types->typeLtWidth.SetLayer(GetCurLayer(*m_document));
    if (exchange.mode != krt::GetRange)
        AnswerRows(*this, exchange, std::span<const TPropertyRow<N>>(kSettingRows));
}

CQUOREntPropExtractor::CQUOREntPropExtractor(CQUOR* document, CQUORPropertyTypes* types, qor::CEnt* ent)
    : CQUORPropExtractor(document, types), m_ent(ent), m_userType(ent ? ent->GetUserType() : nullptr)
{}

bool CQUOREntPropExtractor::Can(std::uint32_t right) const
{
    return m_userType && m_userType->CanPerform(right);
}

void CQUOREntPropExtractor::Exchange(krt::CPropertyExchange& exchange)
{
    if (!m_ent)
        return;
    m_types->typeLtWidth.SetLayer(m_ent->GetLayer());
    AnswerRows(*this, exchange, std::span<const TPropertyRow<E>>(kCommonRows));
}
