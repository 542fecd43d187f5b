/*
 * Works out what an entity looks like once layers, blocks and drawing-wide settings have had their
 * say. ResolveEntAttributes settles the layer first, then derives colour, linetype, width and
 * visibility from it. What it yields for an insert is handed down through Inherited to the
 * entities of the block. The searches for linetypes with texts use that same path, level by level,
 * so they agree with how the content is resolved for drawing.
 */
#include "displaylist/util/EntAttributes.h"

#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/IBlockQuery.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/render/StandardTables.h"

namespace displaylist {

std::uint16_t ResolveEntColor(const qor::CDrawing* drawing, const qor::CEnt* entity, const IEntColorProvider* provider,
                              std::int16_t colour, const qor::CLayer* layer, std::uint16_t byBlockColour)
{
    // The forced colour comes before the provider, which is then not asked at all.
    if (drawing && drawing->UseColor())
        return static_cast<std::uint16_t>(drawing->GetColor());
    if (provider && entity)
        if (const std::uint32_t overridden = provider->GetEntColor(*entity))
            return static_cast<std::uint16_t>(overridden);
    if (colour == qor::color::ByBlock)
        return byBlockColour;
    if (colour != qor::color::ByLayer)
        return static_cast<std::uint16_t>(colour);
    // Without a layer a by-layer colour falls back to White.
    return static_cast<std::uint16_t>(layer ? layer->GetColor() : qor::color::White);
}

std::uint32_t GetEntOverrideColor(const qor::CDrawing* drawing, const IEntColorProvider* provider,
                                  const qor::CEnt* entity)
{
    if ((drawing && drawing->UseColor()) || !provider || !entity)
        return 0;
    return provider->GetEntColor(*entity);
}

qor::CLtype* ResolveEntLtype(qor::CLtype* linetype, const qor::CLayer* layer, qor::CLtype* byBlockLinetype)
{
    // Without a layer, a by-layer linetype is returned as it stands. The layer's linetype is not
    // resolved any further.
    if (linetype && linetype->IsByLayer() && layer)
        return layer->GetLtype();
    if (linetype && linetype->IsByBlock() && byBlockLinetype)
        return byBlockLinetype;
    return linetype;
}

bool LtypeDrawsTexts(const qor::CLtype* ltype)
{
    // A null linetype or one without a pattern has no dashes to look through; one dash that is not
    // simple is enough for true.
    if (!ltype || !ltype->IsPattern())
        return false;
    for (std::uint32_t i = 0; i < ltype->GetNoDashes(); ++i)
        if (!ltype->GetDash(i).IsSimple())
            return true;
    return false;
}

std::uint32_t GetStdLtypeIndex(const krt::String& name)
{
    return render::GetStdLtypeIndex(name.view());
}

std::uint32_t GetStdLtypeIndexOfEnt(const qor::CEnt& entity, const qor::CLtype* byBlockLinetype)
{
    const qor::CLtype* ltype = entity.GetLtype();
    // The entity's own layer is followed here, without the insert's layer standing in for layer 0.
    // A by-layer linetype with no layer, or a by-block one with nothing given, ends as index 0.
    if (ltype && ltype->IsByLayer())
        ltype = entity.GetLayer() ? entity.GetLayer()->GetLtype() : nullptr;
    else if (ltype && ltype->IsByBlock())
        ltype = byBlockLinetype;
    return ltype ? GetStdLtypeIndex(ltype->GetFullName()) : 0u;
}

TResolvedAttributes ResolveEntAttributes(const qor::CDrawing* drawing, const IEntColorProvider* provider,
                                         const qor::CEnt& entity, const TInheritedAttributes* inherited)
{
    TResolvedAttributes out;
    out.layer = entity.GetLayer();
    // Block entities on the neutral layer take the insert's layer, for visibility and by-layer values alike.
    if (inherited && inherited->layer && (!out.layer || out.layer->IsLayer0()))
        out.layer = inherited->layer;

    // At the top level there is no insert to ask, so by-block colour means White.
    const std::uint16_t byBlockColour = inherited ? inherited->colour : std::uint16_t(qor::color::White);
    // Needs the layer chosen above: a by-layer entity on layer 0, in an insert whose layer has
    // colour 3, comes out as 3 unless a forced or override colour applies.
    out.colour = ResolveEntColor(drawing, &entity, provider, entity.GetColor(), out.layer, byBlockColour);
    out.ltype = ResolveEntLtype(entity.GetLtype(), out.layer, inherited ? inherited->ltype : nullptr);

    switch (const qor::enumLineWidth width = entity.GetLineWidth()) {
    case qor::lwByLayer:
        out.lineWidth = out.layer ? out.layer->GetLineWidth() : qor::lwDefault;
        break;
    case qor::lwByBlock:
        out.lineWidth = inherited ? inherited->lineWidth : qor::lwDefault;
        break;
    default:
        out.lineWidth = width;
    }
    // A layer's own width may itself be a by-value code; it then means the default width.
    if (out.lineWidth == qor::lwByLayer || out.lineWidth == qor::lwByBlock)
        out.lineWidth = qor::lwDefault;

    // Membership of a group shows an entity even when its layer is off; with neither a layer nor a
    // group it is hidden.
    out.visible = (out.layer && !out.layer->IsOff()) || entity.GetGroup() != nullptr;
    return out;
}

bool EntLtypeDrawsTexts(const qor::CEnt& entity, const TInheritedAttributes* inherited)
{
    // Drawing and provider are passed as null because they affect colour alone, not the linetype.
    return LtypeDrawsTexts(ResolveEntAttributes(nullptr, nullptr, entity, inherited).ltype);
}

namespace {

bool BlockLtypesDrawTextsAt(const qor::CBlock& block, const TInheritedAttributes& handed, int depth)
{
    // Content nested deeper than blocks are drawn shows nothing.
    if (depth >= qor::kMaxBlockNesting)
        return false;
    for (const qor::CEnt* ent = block.GetEntTable().GetFirst(); ent; ent = qor::CEntTable::GetNext(ent)) {
        if (ent->GetType() == qor::EntType::Attdef)
            continue;
        const qor::IBlockQuery* query = ent->GetBlockQuery();
        // For an insert the content decides and its own linetype matters just as a by-block value;
        // an entity without a block is tested itself.
        if (const qor::CBlock* inner = query ? query->GetBlock() : nullptr) {
            // Resolved against what was handed to this level, so a by-block linetype can pass
            // through several nested inserts.
            const TInheritedAttributes next = ResolveEntAttributes(nullptr, nullptr, *ent, &handed).Inherited();
            if (BlockLtypesDrawTextsAt(*inner, next, depth + 1))
                return true;
        } else if (EntLtypeDrawsTexts(*ent, &handed)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool BlockLtypesDrawTexts(const qor::CBlock& block, const TInheritedAttributes& handed)
{
    return BlockLtypesDrawTextsAt(block, handed, 0);
}

bool InsertLtypesDrawTexts(const qor::CEnt& insert)
{
    const qor::IBlockQuery* query = insert.GetBlockQuery();
    const qor::CBlock* block = query ? query->GetBlock() : nullptr;
    // An insert without a block answers false. Nothing is inherited, which is why this suits
    // top-level inserts.
    return block != nullptr &&
           BlockLtypesDrawTexts(*block, ResolveEntAttributes(nullptr, nullptr, insert, nullptr).Inherited());
}

bool IsShadeableEnt(const qor::CEnt& entity)
{
    // An entity with no layer, or one in a group, skips the frozen test and is judged by its shape
    // below.
    if (!entity.GetGroup() && entity.GetLayer() && !entity.GetLayer()->IsThawed())
        return false;
    // Negative thickness counts as well; a flat entity, or one without extrusion, is left to the
    // type test.
    if (entity.HasExtrusion() && !(entity.GetThickness() == 0.0))
        return true;
    return entity.GetType() == qor::EntType::Face3D || entity.GetType() == qor::EntType::Solid;
}

} // namespace displaylist
