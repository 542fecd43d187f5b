// How an entity's colour, line width, linetype, layer and visibility are resolved for drawing: forced drawing
// colours, a colour-override provider, by-layer and by-block values and the attributes inherited from the
// inserts that hold it.
#pragma once

#include "platform/kit/String.h"
#include "platform/model/core/ModelTypes.h"

#include <cstdint>

namespace qor {
class CBlock;
class CDrawing;
class CEnt;
class CLayer;
class CLtype;
} // namespace qor

namespace displaylist {

// A source of per-entity override colours that the host may attach to a drawing's data; 0 means no override.
class IEntColorProvider
{
public:
    virtual std::uint32_t GetEntColor(const qor::CEnt& entity) const = 0;

protected:
    ~IEntColorProvider() = default;
};

// The colour index to draw with: the drawing's forced colour, else a non-zero override, else the by-block
// colour for 0, the layer's for 256, or the colour itself. Drawing, entity and provider may be null; the layer
// must be given when colour is 256.
std::uint16_t ResolveEntColor(const qor::CDrawing* drawing, const qor::CEnt* entity, const IEntColorProvider* provider,
                              std::int16_t colour, const qor::CLayer* layer, std::uint16_t byBlockColour);

// The override colour of an entity: 0 when the drawing forces its colour or there is no provider.
std::uint32_t GetEntOverrideColor(const qor::CDrawing* drawing, const IEntColorProvider* provider,
                                  const qor::CEnt* entity);

// The layer's linetype for a by-layer linetype, the inherited one for by-block (the by-block linetype itself,
// which has no dashes, when nothing is inherited), else the linetype.
qor::CLtype* ResolveEntLtype(qor::CLtype* linetype, const qor::CLayer* layer, qor::CLtype* byBlockLinetype);

// Whether a linetype puts texts beside the path it is drawn along, outside the region of the path's points.
bool LtypeDrawsTexts(const qor::CLtype* ltype);

// The standard linetype index of a name (1..33, case ignored), 0 for any other name.
std::uint32_t GetStdLtypeIndex(const krt::String& name);
// The standard index of the linetype an entity is drawn with (by layer and by block followed).
std::uint32_t GetStdLtypeIndexOfEnt(const qor::CEnt& entity, const qor::CLtype* byBlockLinetype);

// What an entity inside a block takes from the insert that holds it (the insert's own attributes, already
// resolved); the outermost insert's drawing and provider decide forced and override colours.
struct TInheritedAttributes
{
    const qor::CLayer* layer = nullptr; // the insert's layer, taken by block entities on layer 0
    std::uint16_t colour = qor::color::White;
    qor::CLtype* ltype = nullptr;
    qor::enumLineWidth lineWidth = qor::lwDefault;
};

// The attributes an entity is drawn with.
struct TResolvedAttributes
{
    const qor::CLayer* layer = nullptr; // the layer that decides visibility and by-layer values
    std::uint16_t colour = qor::color::White;
    qor::CLtype* ltype = nullptr;
    qor::enumLineWidth lineWidth = qor::lwDefault;
    bool visible = true; // the layer is on, or the entity belongs to a group

    // What the entity hands on to the entities of its block, when it is an insert.
    TInheritedAttributes Inherited() const { return {layer, colour, ltype, lineWidth}; }
};

// Resolves every attribute of an entity drawn from the drawing (with its provider), either at the top level
// (inherited null) or inside the block of an insert. The entity starts from its own linetype; only by block
// takes the insert's.
TResolvedAttributes ResolveEntAttributes(const qor::CDrawing* drawing, const IEntColorProvider* provider,
                                         const qor::CEnt& entity, const TInheritedAttributes* inherited);

// Whether the linetype an entity is drawn with puts texts beside it, resolved as ResolveEntAttributes resolves it.
bool EntLtypeDrawsTexts(const qor::CEnt& entity, const TInheritedAttributes* inherited = nullptr);
// Whether an entity of the block, or of a block inserted in it at any depth it is shown to, is drawn with such a
// linetype, under what its insert hands down.
bool BlockLtypesDrawTexts(const qor::CBlock& block, const TInheritedAttributes& handed);
// Whether an insert at the top level draws an entity of its block so.
bool InsertLtypesDrawTexts(const qor::CEnt& insert);

// Whether shading changes how the model entity looks: thickness (NaN counts), a 3D face or a solid, unless it
// lies on a frozen layer outside any group. The display-entity test adds block inserts with shadeable members.
bool IsShadeableEnt(const qor::CEnt& entity);

} // namespace displaylist
