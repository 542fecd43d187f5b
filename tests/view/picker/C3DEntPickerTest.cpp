#include "view/picker/C3DEntPicker.h"
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/iter/IDisplayEntIterator.h"
#include "platform/geometry/ProjSys.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "select/pick/IEntPickerStrategy.h"
#include "support/ModelEntities.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

// A display entity whose region meets every aperture: the hit tests alone decide.
class CAnywhere final : public CDisplayEnt
{
public:
    explicit CAnywhere(qor::CEnt* ent) : CDisplayEnt(ent, 0) {}
    bool Intersects(double, const krt::geom::RECT_2D&) override { return true; }
};

class CListIterator final : public IDisplayEntIterator
{
public:
    explicit CListIterator(std::vector<CDisplayEnt*> ents) : m_ents(std::move(ents)) {}
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(m_ents.size()); }
    CDisplayEnt* Next() override { return m_next < m_ents.size() ? m_ents[m_next++] : nullptr; }

private:
    std::vector<CDisplayEnt*> m_ents;
    std::size_t m_next = 0;
};

// Every hit as the picker reports it.
class CHits final : public IEntPickerStrategy
{
public:
    struct THit
    {
        const qor::CEnt* ent;
        krt::geom::Matrix44 toWorld;
        std::uint32_t code;
        double distance;
        std::uint32_t inserts;
    };
    bool AcceptEnt(const qor::CEntInsertStackState&, const qor::CEnt*) override { return true; }
    void OnEntHit(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld, const qor::CEnt* ent,
                  std::uint32_t code, double distance) override
    {
        hits.push_back({ent, toWorld, code, distance, state.GetNoInsert()});
    }
    std::vector<THit> hits;
};

class Picker3D : public testing::Test
{
protected:
    template <class T>
    T& Add()
    {
        kept.push_back(qor::test::MakeEnt<T>(*data));
        return static_cast<T&>(*kept.back());
    }
    // Picks at the point with an aperture of half size 0.5 (no pixel margin without a view).
    std::vector<CHits::THit> PickAt(PNT_2D point, const krt::geom::CProjSys& proj = {})
    {
        CHits hits;
        const krt::Ref<IEntPicker> picker =
            krt::Ref<IEntPicker>::Adopt(new C3DEntPicker(nullptr, &hits, qor::selUnlockedLayersOnly, proj));
        std::vector<std::unique_ptr<CAnywhere>> displays;
        std::vector<CDisplayEnt*> list;
        for (const auto& ent : kept) {
            displays.push_back(std::make_unique<CAnywhere>(ent.get()));
            list.push_back(displays.back().get());
        }
        const krt::Ref<CListIterator> iterator = krt::MakeRef<CListIterator>(list);
        picker->Pick(iterator.get(), point, 0.5, 0.5);
        return hits.hits;
    }

    krt::Ref<qor::CData> data = qor::CData::Create("Grafica", qor::CQuorSourceEvent::Create().get(), nullptr, nullptr);
    std::vector<krt::Ref<qor::CEnt>> kept;
};

TEST_F(Picker3D, SegmentsAndCurvesNearTheirOutline)
{
    qor::CEntLine& line = Add<qor::CEntLine>();
    line.SetLine({0, 0, 0}, {10, 0, 0});
    auto hits = PickAt({5, 0.3});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 0.3, 1e-12);
    EXPECT_TRUE(PickAt({5, 2}).empty());

    kept.clear();
    qor::CEntCircle& circle = Add<qor::CEntCircle>();
    circle.SetCircle({0, 0, 0}, 20);
    EXPECT_EQ(PickAt({0, 20.2}).size(), 1u);
    EXPECT_TRUE(PickAt({0, 0}).empty()); // the centre of a large circle is not on it
}

TEST_F(Picker3D, BulgedSegmentIsTestedAlongItsOwnArc)
{
    // From (10, -5) to (10, 5) bulging east about (5, 0): the arc crosses angle 0 of its circle.
    qor::CEntPolyline2D& poly = Add<qor::CEntPolyline2D>();
    const double bulge = std::tan(std::atan2(5, 5) / 2); // a quarter turn each side of angle 0
    poly.SetCtrlPnts(
        {qor::CVertex2D::Create({10, -5}, bulge), qor::CVertex2D::Create({10, 5}), qor::CVertex2D::Create({20, 5})});
    const double r = std::hypot(5, 5);
    auto hits = PickAt({5 + r, 0});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].code, 0u);
    EXPECT_TRUE(PickAt({5 - r, 0}).empty()); // the far side of its circle is not drawn
    ASSERT_EQ(PickAt({15, 5.2}).size(), 1u);
    EXPECT_EQ(PickAt({15, 5.2})[0].code, 1u);
}

// A polyline with thickness is drawn with its arcs and walls: it is picked along the arc, not along the chord,
// and on the arc's top where a slanted view shows it.
TEST_F(Picker3D, AThickPolylineIsPickedAlongItsArcs)
{
    qor::CEntPolyline2D& poly = Add<qor::CEntPolyline2D>();
    // A half circle from (0, 0) to (10, 0) through (5, -5), then straight on to (20, 0); 5 thick.
    poly.SetCtrlPnts(
        {qor::CVertex2D::Create({0, 0}, 1.0), qor::CVertex2D::Create({10, 0}), qor::CVertex2D::Create({20, 0})});
    poly.SetThickness(5);
    const auto at = PickAt({5, -5.2});
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0].code, 0u);
    EXPECT_TRUE(PickAt({5, 0}).empty()) << "the chord of the arc is not drawn";
    ASSERT_EQ(PickAt({15, 0.2}).size(), 1u);
    EXPECT_EQ(PickAt({15, 0.2})[0].code, 1u);
    // Seen at a slant, view y = 0.6 y + 0.8 z: the arc's top passes through (5, 1), its chord's top at y 4.
    const krt::geom::CProjSys slant({0, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D(0, 0.6, 0.8));
    EXPECT_EQ(PickAt({5, 1}, slant).size(), 1u);
}

TEST_F(Picker3D, HiddenFaceEdgesAndPolygonInteriors)
{
    qor::CEnt3DFace& face = Add<qor::CEnt3DFace>();
    face.Set3DFace({PNT_3D{0, 0, 0}, PNT_3D{4, 0, 0}, PNT_3D{4, 4, 0}, PNT_3D{0, 4, 0}}, 15);
    EXPECT_TRUE(PickAt({2, 0}).empty());
    face.Set3DFace({PNT_3D{0, 0, 0}, PNT_3D{4, 0, 0}, PNT_3D{4, 4, 0}, PNT_3D{0, 4, 0}}, 1);
    EXPECT_TRUE(PickAt({2, 0}).empty()); // edge 0-1 hidden
    ASSERT_EQ(PickAt({4, 2}).size(), 1u);
    EXPECT_EQ(PickAt({4, 2})[0].code, 1u);

    kept.clear();
    qor::CEntPolygon& polygon = Add<qor::CEntPolygon>();
    polygon.SetCtrlPnts({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    auto inside = PickAt({5, 5});
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].distance, 0);
    EXPECT_EQ(inside[0].code, IEntPicker::kNoCode);
    // Seen in perspective from 100 above the plane, the polygon 100 below it shows at half its size.
    const krt::geom::CProjSys eye({0, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis, true, 100,
                                  -90);
    polygon.SetCtrlPnts({{0, 0, -100}, {10, 0, -100}, {10, 10, -100}, {0, 10, -100}});
    EXPECT_EQ(PickAt({2.5, 2.5}, eye).size(), 1u);
    EXPECT_TRUE(PickAt({7.5, 7.5}, eye).empty());
}

// A solid is drawn filled, so a click anywhere on it picks it: a quad, a triangle (corners 2 and 3 alike), and
// one with thickness seen at a slant, where its top does not cover its base.
TEST_F(Picker3D, FilledSolidsAreHitOnTheirWholeArea)
{
    qor::CEntSolid& solid = Add<qor::CEntSolid>();
    solid.SetSolid({PNT_2D{0, 0}, PNT_2D{10, 0}, PNT_2D{10, 10}, PNT_2D{0, 10}}, 0);
    auto inside = PickAt({5, 5});
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].distance, 0);
    EXPECT_EQ(inside[0].code, IEntPicker::kNoCode);
    ASSERT_EQ(PickAt({10.2, 5}).size(), 1u); // an edge still tells which one
    EXPECT_EQ(PickAt({10.2, 5})[0].code, 1u);
    EXPECT_TRUE(PickAt({12, 5}).empty());

    solid.SetSolid({PNT_2D{0, 0}, PNT_2D{10, 0}, PNT_2D{0, 10}, PNT_2D{0, 10}}, 0);
    EXPECT_EQ(PickAt({2, 2}).size(), 1u);
    EXPECT_TRUE(PickAt({8, 8}).empty()); // beyond the hypotenuse

    // Seen from above at a slant, a solid 10 thick shows its base at view y 0 to 6 and its top at 8 to 14.
    const krt::geom::CProjSys slant({0, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D(0, 0.6, 0.8));
    solid.SetSolid({PNT_2D{0, 0}, PNT_2D{10, 0}, PNT_2D{10, 10}, PNT_2D{0, 10}}, 0);
    solid.SetThickness(10);
    EXPECT_EQ(PickAt({5, 3}, slant).size(), 1u);
    EXPECT_EQ(PickAt({5, 11}, slant).size(), 1u);
}

TEST_F(Picker3D, PartsOfInsertsAreReportedWithTheirWorldTransform)
{
    const krt::Ref<qor::CBlock> block = qor::CBlock::Create("B");
    krt::Ref<qor::CEntLine> part = qor::test::MakeEnt<qor::CEntLine>(*data);
    part->SetLine({0, 0, 0}, {1, 0, 0});
    block->GetEntTable().Add(part.get(), false);
    qor::CEntInsert& insert = Add<qor::CEntInsert>();
    qor::TInsertPlacement placement;
    placement.insertPnt = {100, 0, 0};
    placement.scaleX = placement.scaleY = placement.scaleZ = 2;
    insert.SetInsert(block.get(), placement);

    const auto hits = PickAt({101, 0.2});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].ent, part.get());
    EXPECT_EQ(hits[0].inserts, 1u);
    EXPECT_EQ(hits[0].toWorld.Transform({1, 0, 0}), PNT_3D(102, 0, 0));
    EXPECT_TRUE(PickAt({0.5, 0}).empty());
}

// Three columns and two rows of a filled square: a pick inside all six copies reports each with its own
// placement. The block's attribute definition is never picked; the insert's own attribute is, with index 0.
TEST_F(Picker3D, AMultipleInsertReportsEveryCopyAndItsAttributes)
{
    const krt::Ref<qor::CBlock> block = qor::CBlock::Create("Quadro");
    const krt::Ref<qor::CEntSolid> square = qor::test::MakeEnt<qor::CEntSolid>(*data);
    square->SetSolid({PNT_2D{0, 0}, PNT_2D{100, 0}, PNT_2D{100, 100}, PNT_2D{0, 100}}, 0);
    block->GetEntTable().Add(square.get(), false);
    const krt::Ref<qor::CEntAttdef> definition = qor::test::MakeEnt<qor::CEntAttdef>(*data);
    definition->SetAttdef("NUMERO", "Numero", 0);
    definition->SetString("NUMERO");
    definition->SetInsertPnt({300, 300, 0});
    block->GetEntTable().Add(definition.get(), false);

    qor::CEntInsert& insert = Add<qor::CEntInsert>();
    qor::TInsertPlacement placement;
    placement.columns = 3;
    placement.rows = 2;
    placement.columnSpacing = 10;
    placement.rowSpacing = 5;
    insert.SetInsert(block.get(), placement);
    const krt::Ref<qor::CEntAttrib> attrib = qor::test::MakeEnt<qor::CEntAttrib>(*data);
    attrib->SetTag("NUMERO");
    attrib->SetString("7");
    attrib->SetInsertPnt({500, 500, 0});
    insert.AddAttrib(attrib.get());

    std::vector<PNT_3D> origins;
    for (const CHits::THit& hit : PickAt({25, 10})) {
        EXPECT_EQ(hit.ent, square.get());
        EXPECT_EQ(hit.distance, 0);
        origins.push_back(hit.toWorld.Transform({0, 0, 0}));
    }
    EXPECT_THAT(origins, testing::UnorderedElementsAre(PNT_3D(0, 0, 0), PNT_3D(10, 0, 0), PNT_3D(20, 0, 0),
                                                       PNT_3D(0, 5, 0), PNT_3D(10, 5, 0), PNT_3D(20, 5, 0)));

    EXPECT_TRUE(PickAt({300.1, 300.1}).empty()) << "the attribute definition of the block";
    const auto onAttribute = PickAt({500.1, 500.1});
    ASSERT_EQ(onAttribute.size(), 1u);
    EXPECT_EQ(onAttribute[0].ent, attrib.get());
    EXPECT_EQ(onAttribute[0].code, 0u);
}

TEST_F(Picker3D, PartsOnLayerZeroOfANestedInsertTakeTheLayerOfTheOuterOne)
{
    // A line on layer 0 in block "Dentro", inserted on layer 0 in block "Fuori", whose insert lies on layer
    // "Esterno": the line stands on "Esterno", whatever layer 0 is.
    const krt::Ref<qor::CBlock> inner = qor::CBlock::Create("Dentro");
    const krt::Ref<qor::CEntLine> part = qor::test::MakeEnt<qor::CEntLine>(*data);
    part->SetLine({0, 0, 0}, {1, 0, 0});
    inner->GetEntTable().Add(part.get(), false);
    const krt::Ref<qor::CBlock> outer = qor::CBlock::Create("Fuori");
    const krt::Ref<qor::CEntInsert> nested = qor::test::MakeEnt<qor::CEntInsert>(*data);
    nested->SetInsert(inner.get(), {});
    outer->GetEntTable().Add(nested.get(), false);
    const krt::Ref<qor::CLayer> outside = qor::CLayer::Create("Esterno");
    qor::CEntInsert& insert = Add<qor::CEntInsert>();
    insert.SetInsert(outer.get(), {});
    insert.SetLayer(outside.get());

    data->GetLayer0()->SetLocked(true);
    EXPECT_EQ(PickAt({0.5, 0}).size(), 1u) << "layer 0 locked, the line's own layer open";
    data->GetLayer0()->SetLocked(false);
    outside->SetLocked(true);
    EXPECT_TRUE(PickAt({0.5, 0}).empty());
}

TEST_F(Picker3D, WhatLiesBeyondTheFrontPlaneIsNeverPicked)
{
    const krt::geom::CProjSys eye({0, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis, true, 100,
                                  -90);
    qor::CEntPnt& point = Add<qor::CEntPnt>();
    point.SetPnt({0, 0, 50});
    EXPECT_EQ(PickAt({0, 0}, eye).size(), 1u);
    point.SetPnt({0, 0, 95}); // beyond the front plane, towards the eye
    EXPECT_TRUE(PickAt({0, 0}, eye).empty());

    // A line rising past the eye is cut at the front plane (height 90): its visible part runs from x 5 out to x
    // 50 in the view, where it is picked; divided whole, its far end would fold back across the centre instead.
    kept.clear();
    qor::CEntLine& line = Add<qor::CEntLine>();
    line.SetLine({5, 0, 0}, {5, 0, 200});
    EXPECT_EQ(PickAt({20, 0}, eye).size(), 1u);
    EXPECT_TRUE(PickAt({2, 0}, eye).empty());
}

} // namespace
