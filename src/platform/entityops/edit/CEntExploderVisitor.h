#pragma once

#include "platform/entityops/CAffineMap.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/IEntVisitor.h"

#include <cstdint>

namespace qor {

class CData;
class CEnt;
class CEntBlockInsert;
class CEntHatch;
class CLayer;
class CLtype;
class CObjectFactory;
class IBlockQuery;

// Breaks a compound entity into the simple entities it is made of, as new entities in no table, in the
// result collection, for the caller to add in its place. The entity itself is not changed, so the caller may
// still ask the host and change its mind.
//
// - 2D polylines give lines and arcs (in the polyline's plane, widths dropped), 3D polylines and polygons lines.
// - Inserts give the entities of their block placed by each array cell (mirrored and rotated ones included);
//   nested inserts stay inserts, placed in turn, unless nested exploding is asked for. Under an uneven scale a
//   circle becomes an ellipse and an arc an elliptical arc, and what cannot be distorted faithfully (texts, arcs
//   of polylines, inserts under a shear) gives the lines it is drawn with. The insert's visible attributes
//   become texts when asked; the block's attribute definitions give nothing.
// - Fixed inserts give their block at the pixel size; hatches give their pattern's lines, dimensions the
//   entities of their block.
// Pieces keep the properties they had in the block (or those of the polyline or polygon), unless the owner's
// properties are asked for: then what a piece holds by block (layer 0, colour, linetype and line width by block)
// becomes what the entity it comes out of holds, through every level of nesting, so the pieces look as the
// entity did. A hatch may also give its boundary loops: closed 2D polylines, or the lines, arcs and elliptical
// arcs of its edges, in the hatch's plane.
class CEntExploderVisitor : public IEntVisitor
{
public:
    // The pixel size places fixed inserts (1.0 without a view). `nested` explodes inserts within inserts down
    // to simple entities; `attributesToText` turns the insert's visible attributes into texts; `ownerProperties`
    // resolves what the pieces hold by block; `hatchBoundaries` adds the boundary loops of hatches.
    CEntExploderVisitor(CData& data, double pixelSize, bool fixedOnly, bool nested, bool attributesToText,
                        bool ownerProperties = false, bool hatchBoundaries = false);

    // 0: exploded, the pieces are in GetResult; 1: the kind cannot be exploded; 2: it yields nothing.
    int Explode(CEnt& ent);
    const CEntCollection& GetResult() const noexcept { return m_result; }

    void visit(CEntPolyline2D& ent) override;
    void visit(CEntPolyline3D& ent) override;
    void visit(CEntPolygon& ent) override;
    void visit(CEntInsert& ent) override;
    void visit(CEntFixedInsert& ent) override;
    void visit(CEntHatch& ent) override;
    void visit(CEntDimensionLinear& ent) override;
    void visit(CEntDimensionAligned& ent) override;
    void visit(CEntDimensionAngular3Pt& ent) override;

private:
    // The properties that pieces held by block take (the entity they come out of, resolved outwards).
    struct TOwner
    {
        CLayer* layer = nullptr;
        CLtype* ltype = nullptr;
        std::int16_t colour = 0;
        enumLineWidth width = lwByBlock;
    };
    static TOwner OwnerOf(const CEnt& ent);
    TOwner Resolved(const CEnt& ent) const;
    void Resolve(CEnt& piece) const;
    // The owner's properties for the pieces of one entity's block, restored afterwards.
    class COwnerScope;

    void Insert(CEntBlockInsert& ent);
    void HatchBoundaries(const CEntHatch& hatch);
    // Places the block's entities by each cell, after the outer map (block of a nested insert to world).
    void Block(const IBlockQuery& query, const CAffineMap& outer, std::uint32_t depth);
    // One entity of a block under the map: transformed, distorted into its nearest kind, or drawn as lines.
    void Place(const CEnt& ent, const CAffineMap& map, std::uint32_t depth);
    void Lines(const CEnt& ent, const CAffineMap& map);
    void Add(CEnt& piece);
    // A piece of a block: its by-block properties resolved when asked, then added.
    void AddPlaced(CEnt& piece);

    CData* m_data;
    CObjectFactory* m_factory;
    double m_pixelSize;
    bool m_nested;
    bool m_attributesToText;
    bool m_ownerProperties;
    bool m_hatchBoundaries;
    TOwner m_owner;
    CEntCollection m_result;
    int m_status = 1;
};

} // namespace qor
