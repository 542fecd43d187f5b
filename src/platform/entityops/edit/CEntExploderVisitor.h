#pragma once

#include "platform/entityops/CAffineMap.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/IEntVisitor.h"

#include <cstdint>

namespace qor {

class CData;
class CEnt;
class CEntBlockInsert;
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
// Pieces keep the properties they had in the block (or those of the polyline or polygon).
class CEntExploderVisitor : public IEntVisitor
{
public:
    // The pixel size places fixed inserts (1.0 without a view). `nested` explodes inserts within inserts down
    // to simple entities; `attributesToText` turns the insert's visible attributes into texts. The remaining
    // switches are accepted for the commands that pass them and change nothing in the pieces.
    CEntExploderVisitor(CData& data, double pixelSize, bool fixedOnly, bool nested, bool attributesToText,
                        bool keepGroups = false, bool keepHatchBoundary = false);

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
    void Insert(CEntBlockInsert& ent);
    // Places the block's entities by each cell, after the outer map (block of a nested insert to world).
    void Block(const IBlockQuery& query, const CAffineMap& outer, std::uint32_t depth);
    // One entity of a block under the map: transformed, distorted into its nearest kind, or drawn as lines.
    void Place(const CEnt& ent, const CAffineMap& map, std::uint32_t depth);
    void Lines(const CEnt& ent, const CAffineMap& map);
    void Add(CEnt& piece);

    CData* m_data;
    CObjectFactory* m_factory;
    double m_pixelSize;
    bool m_nested;
    bool m_attributesToText;
    CEntCollection m_result;
    int m_status = 1;
};

} // namespace qor
