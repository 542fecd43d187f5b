/*
 * Shared support for the entity tests: it builds a small document to work on and flattens entities
 * into points that can be compared. Tests derive from the fixture, make entities through it, and
 * pass them to Decompose, which runs the visitor into a recording sink and returns the collected
 * points. Deviation then reduces two such lists to one number to hold against a tolerance.
 */
#pragma once

#include "platform/entityops/CPrimitiveEntDecomposerVisitor.h"
#include "platform/kit/Ref.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/TableFunctions.h"
#include "support/ModelEntities.h"

#include <gtest/gtest.h>

#include <vector>

namespace qor::test {

// Everything a decomposition yields, in order: a point as itself, a line as its two ends.
struct RecordingSink : IPrimitiveSink
{
    std::vector<krt::geom::PNT_3D> points;
    std::vector<krt::geom::LINE_3D> lines;
    // Keeps the order across both kinds, which the two separate lists lose: a point followed by a
    // line gives three entries here.
    std::vector<krt::geom::PNT_3D> all;

    void AddPoint(const krt::geom::PNT_3D& p) override
    {
        points.push_back(p);
        all.push_back(p);
    }
    void AddLine(const krt::geom::LINE_3D& l) override
    {
        lines.push_back(l);
        all.push_back(l.p1);
        all.push_back(l.p2);
    }
};

inline std::vector<krt::geom::PNT_3D> Decompose(const CEnt& ent, double pixelSize = 1.0)
{
    RecordingSink sink;
    CPrimitiveEntDecomposerVisitor decomposer(sink, pixelSize);
    decomposer.DoVisit(ent);
    return sink.all;
}

// The largest distance between corresponding points of two decompositions (infinite when they differ in
// count).
inline double Deviation(const std::vector<krt::geom::PNT_3D>& a, const std::vector<krt::geom::PNT_3D>& b)
{
    // Infinity exceeds any finite tolerance, and returning here keeps b[i] below within range.
    if (a.size() != b.size())
        return std::numeric_limits<double>::infinity();
    // The measure is per axis, not Euclidean: (0,0,0) against (3,4,0) gives 4, not 5. Two empty
    // lists give 0.
    double worst = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max({worst, std::abs(a[i].x - b[i].x), std::abs(a[i].y - b[i].y), std::abs(a[i].z - b[i].z)});
    return worst;
}

// A document with one graphic drawing, at map coordinates.
class EntityOpsTest : public ::testing::Test
{
protected:
    static constexpr double kEast = 512345.678;
    // At this size neighbouring doubles lie about 1e-9 apart, so tolerances on sheet points must
    // be coarser than that.
    static constexpr double kNorth = 5012345.678;

    EntityOpsTest()
        : data(CData::Create("Grafica", CQuorSourceEvent::Create().get(), nullptr, nullptr)),
          drawing(data->GetDrawingManager().AddDrawing(0, "Strato 1", true, false, true, false))
    {}

    // A point of the sheet, relative to its corner.
    static krt::geom::PNT_3D At(double x, double y, double z = 0.0) { return {kEast + x, kNorth + y, z}; }

    template <class T>
    krt::Ref<T> Make()
    {
        return MakeEnt<T>(*data);
    }
    template <class T>
    T* AddNew()
    {
        return AddNewEnt<T>(*data, *drawing);
    }
    CBlock* NewBlock(const krt::String& name, const krt::geom::PNT_3D& base = {})
    {
        CBlock* block = AddNewBlock(*data, name);
        block->SetBasePoint(base);
        return block;
    }

    // Must stay declared before drawing, whose initializer dereferences it.
    krt::Ref<CData> data;
    CDrawing* drawing;
};

} // namespace qor::test
