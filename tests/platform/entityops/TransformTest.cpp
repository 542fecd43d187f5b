// Transforms of every kind: a map followed by its inverse gives the entity back, and the extents follow the map.
#include "EntityOpsFixture.h"

#include "platform/entityops/CCalcVolumeVisitor.h"
#include "platform/entityops/CEntTransformVisitor.h"
#include "platform/geometry/Arc.h"
#include "platform/geometry/PntCld.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CEntTris.h"

#include <cmath>
#include <functional>
#include <memory>

namespace qor::test {

// Builds one small entity per kind at large map coordinates, sends transform visitors through it,
// and compares its decomposed points or its extents with what the map predicts. Two tables drive
// this: kMaps pairs each map with its inverse, kKinds pairs a name with a maker function, and the
// tests walk one against the other. The makers are free functions taking the fixture by reference,
// so the class has to be declared ahead of the tables. A round trip, a plain move and a box
// comparison each catch errors the others miss; whole ellipses under an uneven stretch have their
// own test.
class TransformTest;

namespace {

using krt::geom::Matrix44;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::RECT_3D;
using krt::geom::VECTOR_3D;

// A map and its inverse, as the visitors that callers build; exact tells whether boxes map to boxes.
struct MapCase
{
    const char* name;
    // A fresh visitor comes from each call, so the refusal count read after a run belongs to one
    // entity under one map.
    std::function<std::unique_ptr<CEntTransformVisitor>(CObjectFactory*)> forward;
    std::function<std::unique_ptr<CEntTransformVisitor>(CObjectFactory*)> inverse;
    // True when an axis-parallel box lands on an axis-parallel box, as under a mirror or a quarter
    // turn but not under a turn of 0.7 radians. The extents test runs only such maps, because
    // MapBox predicts the result exactly for them alone.
    bool boxesMap;
    // Largest deviation accepted after map and inverse. The round trip takes the larger of this
    // and the kind's own tolerance.
    double tolerance;
    // Set when the map turns the XY plane out of itself; kinds marked flat are then skipped in the
    // round trip.
    bool tilts = false;
    // Set when lengths change. Only the extents test looks at it, to leave out styled kinds; the
    // round trip still runs them, since the inverse undoes the scale.
    bool scales = false;
};

// Map-sized coordinates make rounding visible. Near 5,012,345 neighbouring doubles lie 2^-30
// apart, about 9.3e-10, so a tolerance of 1e-9 leaves room for roughly one step in the northing.
constexpr double kE = 512345.678;
constexpr double kN = 5012345.678;

// Points are row vectors multiplied from the left, so the shift belongs in the bottom row and
// l[r][c] says how much of input axis r goes into output axis c. Passing the transposed matrix
// would turn the other way. The last column stays as the default constructor made it.
Matrix44 Linear(const double l[3][3], const PNT_3D& t)
{
    Matrix44 m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] = l[r][c];
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

// p -> (2p) Q + t with Q a quarter turn, and back: exact in binary arithmetic.
constexpr double kQuarter[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
// With row vectors kQuarter sends (x, y) to (-y, x) and this one sends (x, y) to (y, -x), so one
// after the other gives the point back.
constexpr double kQuarterBack[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
// Chosen so that (kE, kN) stays where it is: doubled and turned it is (-2 kN, 2 kE), and adding
// the shift gives (kE, kN). The entities therefore remain at map coordinates instead of drifting
// millions of units away.
const PNT_3D kQuarterShift(2 * kN + kE, kN - 2 * kE, 0.0);
constexpr double kMirrorX[3][3] = {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

Matrix44 AboutPoint(const Matrix44& linear, const PNT_3D& c)
{
    // Row vectors read the product from left to right: bring c to the origin, apply the linear
    // part, carry c back. The point c itself does not move. Swapping the two translations would
    // turn about the point -c instead.
    return Matrix44::Translation({-c.x, -c.y, -c.z}) * linear * Matrix44::Translation(VECTOR_3D(c));
}

// The move has to remain the first row, because AMoveCarriesEveryPointOfTheEntity picks it as
// kMaps[0].
const MapCase kMaps[] = {
    {"Move", [](CObjectFactory* f) { return std::make_unique<CEntMoveVisitor>(VECTOR_3D(123.456, -78.9, 4.5), f); },
     [](CObjectFactory* f) { return std::make_unique<CEntMoveVisitor>(VECTOR_3D(-123.456, 78.9, -4.5), f); }, true,
     1e-9},
    {"Scale", [](CObjectFactory* f) { return std::make_unique<CEntScaleVisitor>(f, PNT_3D(kE + 2, kN + 3, 1), 2.5); },
     [](CObjectFactory* f) { return std::make_unique<CEntScaleVisitor>(f, PNT_3D(kE + 2, kN + 3, 1), 1 / 2.5); }, true,
     1e-9, false, true},
    {"RotateXY",
     [](CObjectFactory* f) { return std::make_unique<CEntRotateXYVisitor>(f, PNT_3D(kE + 1, kN + 2), 0.7); },
     [](CObjectFactory* f) { return std::make_unique<CEntRotateXYVisitor>(f, PNT_3D(kE + 1, kN + 2), -0.7); }, false,
     1e-9},
    {"MatrixMirror",
     [](CObjectFactory* f) {
         // Reflects x to 2 kE + 10 - x, so the axis is x = kE + 5 and kE + 1 goes to kE + 9. A
         // mirror undoes itself, hence the same visitor serves as inverse. It also reverses the
         // sense of turning, which arcs, bulges and texts have to absorb.
         return std::make_unique<CEntRotateVisitor>(f, Linear(kMirrorX, {2 * kE + 10, 0, 0}), 1.0);
     },
     [](CObjectFactory* f) {
         return std::make_unique<CEntRotateVisitor>(f, Linear(kMirrorX, {2 * kE + 10, 0, 0}), 1.0);
     },
     true, 1e-9},
    {"MatrixQuarterTurnScaled",
     [](CObjectFactory* f) { return std::make_unique<CEntRotateVisitor>(f, Linear(kQuarter, kQuarterShift), 2.0); },
     [](CObjectFactory* f) {
         // (0.5 p') Q^-1 - 0.5 t Q^-1
         const VECTOR_3D back = Matrix44(Linear(kQuarterBack, {})).TransformVector(VECTOR_3D(kQuarterShift) * -0.5);
         // The visitor scales first and then turns and shifts, so the shift is given in units
         // after scaling. That is why back already contains the factor 0.5: passing the plain
         // negated shift would land twice as far off.
         return std::make_unique<CEntRotateVisitor>(f, Linear(kQuarterBack, back), 0.5);
     },
     true, 1e-9, false, true},
    // A turn out of the XY plane mixes map coordinates into every axis: a few units in the last place.
    {"MatrixTilt",
     [](CObjectFactory* f) {
         return std::make_unique<CEntRotateVisitor>(f, AboutPoint(Matrix44::RotationX(0.3), {kE, kN, 0}), 1.0);
     },
     [](CObjectFactory* f) {
         return std::make_unique<CEntRotateVisitor>(f, AboutPoint(Matrix44::RotationX(-0.3), {kE, kN, 0}), 1.0);
     },
     false, 1e-7, true},
};

// One entity of each kind, with the values that exercise its conventions.
struct KindCase
{
    // Shown in the failure trace, but also compared: two tests leave out the kind named "Attrib"
    // by this string, so renaming that row would bring it into them.
    const char* name;
    // Called anew for every map, since the tests transform the returned entity in place. Makers
    // that need a named block must cope with finding it already there.
    krt::Ref<CEnt> (*make)(TransformTest&);
    bool flat = false;   // lies in the XY plane for good (images): refused by maps that tilt it
    bool styled = false; // drawn at the sizes of its style (dimensions): its picture does not scale
    // Hatch patterns restart from origins carried at map coordinates: their lines come back within this.
    double tolerance = 0.0;
};

} // namespace

// Gives the free maker functions a public way to the fixture's factory, document and blocks. One
// document lives through a whole test, so blocks made for one case are still in it for the next.
class TransformTest : public EntityOpsTest
{
public:
    template <class T>
    krt::Ref<T> New()
    {
        return Make<T>();
    }
    // A borrowed pointer; the fixture's own reference keeps the document alive.
    CData* Data() { return data.get(); }
    CBlock* Block(const krt::String& name, const krt::geom::PNT_3D& base) { return NewBlock(name, base); }
    // Returns the existing block when there is one, because many cases of one test share the
    // document and all insert the same symbol. Its line and arc make it unsymmetrical, so a wrong
    // mirror or turn shows up in the decomposed points.
    CBlock* Symbol()
    {
        if (CBlock* block = FindBlock(*data, "SIMBOLO"))
            return block;
        // The base point is off the origin on purpose: an insert that forgot to subtract it would
        // be displaced by the scaled and turned (1, 1).
        CBlock* block = NewBlock("SIMBOLO", {1, 1, 0});
        krt::Ref<CEntLine> line = Make<CEntLine>();
        line->SetLine({0, 0, 0}, {3, 1, 0});
        block->AddEnt(line.get());
        krt::Ref<CEntArc> arc = Make<CEntArc>();
        arc->SetArc({1, 2, 0}, 1.5, 0.2, 2.9);
        block->AddEnt(arc.get());
        return block;
    }
};

namespace {

krt::Ref<CEnt> MakePoint(TransformTest& t)
{
    auto e = t.New<CEntPnt>();
    e->SetPnt({kE + 1.5, kN + 2.25, 3});
    return e;
}
krt::Ref<CEnt> MakeLine(TransformTest& t)
{
    auto e = t.New<CEntLine>();
    e->SetLine({kE, kN, 1}, {kE + 10, kN + 5, 2});
    e->SetThickness(0.5);
    return e;
}
krt::Ref<CEnt> MakeCircle(TransformTest& t)
{
    auto e = t.New<CEntCircle>();
    e->SetCircle({kE + 3, kN + 4, 0.5}, 2.5);
    return e;
}
krt::Ref<CEnt> MakeTiltedCircle(TransformTest& t)
{
    auto e = t.New<CEntCircle>();
    // A unit normal, 0.36 + 0.64 = 1, leaning about 36.87 degrees from the vertical. The centre
    // below goes through the system of the same normal, so both lines have to change together.
    e->SetExtrusion({0, 0.6, 0.8});
    e->SetCircle(krt::geom::CEcs(VECTOR_3D(0, 0.6, 0.8)).ToRefSys({kE + 3, kN + 4, 5}), 2.5);
    return e;
}
krt::Ref<CEnt> MakeArc(TransformTest& t)
{
    auto e = t.New<CEntArc>();
    e->SetArc({kE + 5, kN + 5, 0}, 3, 0.3, 2.5);
    return e;
}
// Whole turns: their two ends turn to one angle, and must not meet as a point or a sliver.
krt::Ref<CEnt> MakeWholeTurnArc(TransformTest& t)
{
    auto e = t.New<CEntArc>();
    e->SetArc({kE + 5, kN + 5, 0}, 3, 0.0, krt::geom::kTwoPi);
    return e;
}
krt::Ref<CEnt> MakeWholeTurnRoundedUpArc(TransformTest& t)
{
    auto e = t.New<CEntArc>();
    // One floating step above start plus a whole turn, about 9e-16 here. Reducing both angles to
    // one turn without care would leave an arc of just that length instead of the full circle.
    e->SetArc({kE + 5, kN + 5, 0}, 3, 1.0, std::nextafter(1.0 + krt::geom::kTwoPi, 10.0));
    return e;
}
krt::Ref<CEnt> MakePolyline3D(TransformTest& t)
{
    auto e = t.New<CEntPolyline3D>();
    e->SetCtrlPnts({CVertex3D::Create({kE, kN, 0}), CVertex3D::Create({kE + 4, kN + 1, 2}),
                    CVertex3D::Create({kE + 2, kN + 6, -1})});
    e->Close(true);
    return e;
}
// Works on the base class so that the text and the attribute definition carry identical values.
void FillText(CEntTextBase& e)
{
    e.SetText(TEXT_3D(CTextContext("Quota 12", 2.5, 0.2, 0.8, 0.4), nullptr, {kE + 1, kN + 1, 0.25},
                      TextJust::MiddleCenter, 0));
}
krt::Ref<CEnt> MakeText(TransformTest& t)
{
    auto e = t.New<CEntText>();
    FillText(*e);
    return e;
}
krt::Ref<CEnt> MakeAttdef(TransformTest& t)
{
    auto e = t.New<CEntAttdef>();
    FillText(*e);
    e->SetAttdef("PUNTO", "Numero del punto", 0);
    return e;
}
TInsertPlacement SymbolPlacement()
{
    TInsertPlacement p;
    p.insertPnt = {kE + 20, kN + 20, 1};
    p.scaleX = 2;
    // One negative factor against a positive scaleX mirrors the symbol, and the uneven sizes 2 and
    // 1.5 turn its circular arc into an elliptical one.
    p.scaleY = -1.5;
    p.scaleZ = 1;
    p.rotation = 0.7;
    p.columns = 2;
    // Two columns by three rows make six copies. A transform must carry the spacings along with
    // the scale and the turn, or only the first copy would land where it belongs.
    p.rows = 3;
    p.columnSpacing = 5;
    p.rowSpacing = 4;
    return p;
}
krt::Ref<CEnt> MakeInsert(TransformTest& t)
{
    auto e = t.New<CEntInsert>();
    e->SetInsert(t.Symbol(), SymbolPlacement());
    return e;
}
krt::Ref<CEnt> MakeAttrib(TransformTest& t)
{
    // An attribute in the block coordinates of its insert; the insert stays where it is.
    auto insert = t.New<CEntInsert>();
    TInsertPlacement p;
    p.insertPnt = {kE + 20, kN + 20, 1};
    p.scaleX = p.scaleY = p.scaleZ = 2;
    p.rotation = 0.7;
    insert->SetInsert(t.Symbol(), p);
    auto attrib = t.New<CEntAttrib>();
    // Small coordinates, because an attribute is placed in the block coordinates of its insert.
    // This is why the move and extents tests leave this kind out: its points do not follow the map
    // directly.
    attrib->SetText(TEXT_3D(CTextContext("101", 1.0), nullptr, {2, 3, 0}));
    insert->AddAttrib(attrib.get());
    static std::vector<krt::Ref<CEnt>> owners; // the attribute's owner outlives the case
    owners.emplace_back(insert.get());
    return attrib;
}
krt::Ref<CEnt> MakeFace(TransformTest& t)
{
    auto e = t.New<CEnt3DFace>();
    // The corners are not in one plane: the first three lie on z = (x + y) / 5, which gives 0.8 at
    // the fourth, yet that one stands at 1. A transform that assumed a flat face would shift it.
    e->Set3DFace({PNT_3D(kE, kN, 0), PNT_3D(kE + 5, kN, 1), PNT_3D(kE + 5, kN + 5, 2), PNT_3D(kE, kN + 4, 1)}, 0x2);
    return e;
}
krt::Ref<CEnt> MakePolyline2D(TransformTest& t)
{
    auto e = t.New<CEntPolyline2D>();
    // After the position come the bulge and the start and end width. The first side tapers from 1
    // to 2, the second is a counter-clockwise arc of constant width, the third a clockwise arc
    // without width, and the closing side is straight. A mirror has to flip the sign of both
    // bulges.
    e->SetCtrlPnts({CVertex2D::Create({kE, kN}, 0.0, 1.0, 2.0), CVertex2D::Create({kE + 10, kN}, 0.5, 2.0, 2.0),
                    CVertex2D::Create({kE + 10, kN + 8}, -0.3, 0.0, 0.0), CVertex2D::Create({kE + 2, kN + 6})});
    e->SetElevation(3.0);
    e->Close(true);
    return e;
}
krt::Ref<CEnt> MakeEllipse(TransformTest& t)
{
    auto e = t.New<CEntEllipse>();
    CEntEllipse::Values v;
    v.center = {kE + 8, kN + 8, 0};
    v.radius1 = 4;
    // Larger than radius1, so code that takes the first radius for the major axis would swap the
    // axes and shift the parameters by a quarter turn.
    v.radius2 = 6;
    v.rotation = 0.3;
    v.startParam = 0.5;
    v.endParam = 4.0;
    e->SetEllipse(v);
    return e;
}
krt::Ref<CEnt> MakeSolid(TransformTest& t)
{
    auto e = t.New<CEntSolid>();
    // The last two corners coincide, which makes the four-cornered solid a triangle.
    e->SetSolid({PNT_2D(kE, kN), PNT_2D(kE + 4, kN), PNT_2D(kE + 2, kN + 3), PNT_2D(kE + 2, kN + 3)}, 2.0);
    e->SetThickness(1.0);
    return e;
}
krt::Ref<CEnt> MakeFixedInsert(TransformTest& t)
{
    auto e = t.New<CEntFixedInsert>();
    TInsertPlacement p;
    p.insertPnt = {kE + 7, kN + 3, 0};
    p.rotation = 1.1;
    e->SetInsert(t.Symbol(), p);
    return e;
}
krt::Ref<CEnt> MakePolygon(TransformTest& t)
{
    auto e = t.New<CEntPolygon>();
    // The third corner stands one unit above the others, so the ring is not flat and its heights
    // must be mapped point by point.
    e->SetCtrlPnts({{kE, kN, 0}, {kE + 6, kN + 1, 0}, {kE + 5, kN + 7, 1}, {kE - 1, kN + 4, 0}});
    return e;
}
krt::Ref<CEnt> MakeImage(TransformTest& t)
{
    auto e = t.New<CEntImage>();
    TImagePlacement p;
    p.insertPnt = {kE + 1, kN + 1, 0};
    p.scaleX = 0.25;
    p.scaleY = 0.25;
    p.rotation = 0.2;
    e->SetImageInfo(CRasterImage::Create("ortofoto.tif", 40, 30).get(), p);
    return e;
}
krt::Ref<CEnt> MakeTris(TransformTest& t)
{
    auto e = t.New<CEntTris>();
    CTris tris;
    for (const PNT_3D& p :
         {PNT_3D(kE, kN, 10), PNT_3D(kE + 5, kN, 11), PNT_3D(kE + 5, kN + 5, 12), PNT_3D(kE, kN + 5, 13)})
        tris.AddVertex(p);
    tris.AddTriangle(0, 1, 2);
    tris.AddTriangle(0, 2, 3);
    // The deleted triangle must stay deleted after a transform. Its fourth vertex then belongs to
    // no remaining triangle but is still in the list.
    tris.DeleteTriangle(1);
    e->SetTris(tris);
    return e;
}

krt::Ref<CEnt> MakePntCld(TransformTest& t)
{
    // The reference point sits next to the points, so the offsets stay small: at most 18.13 east
    // and about 26.4 north. A float of that size has steps of about 1.9e-6, which is what the
    // looser tolerance in kKinds allows for.
    auto cloud = krt::Ref<krt::CPntCld>::Adopt(new krt::CPntCld(PNT_3D(kE, kN, 100)));
    for (int i = 0; i < 50; ++i)
        cloud->AddPnt({kE + 0.37 * i, kN + 0.11 * i * i / 10.0, 100 + 0.05 * i}, 0x00336699);
    cloud->SelPnt(7, false);
    cloud->DelSelPnts();
    // Built after the deletion, so that the tree describes the points that are left.
    cloud->ComputeTree();
    auto e = t.New<CEntPntCld>();
    e->SetPntCld(cloud);
    return e;
}

krt::Ref<CEnt> MakeHatch(TransformTest& t)
{
    // A polyline loop with a bulge holding an island of edges, hatched at 45 degrees.
    THatchDef def;
    THatchBdry outer;
    outer.flags = 1 | 2;
    outer.vertices = {{kE, kN}, {kE + 20, kN}, {kE + 20, kN + 12}, {kE, kN + 12}};
    // A bulge belongs to the side that starts at the vertex with the same index. Here the side
    // from (20, 0) to (20, 12) bows outwards by 0.4 times half its length, 2.4, and so reaches kE
    // + 22.4; the extents have to include that.
    outer.bulges = {0.0, 0.4, 0.0, 0.0};
    def.boundaries.Add(outer);
    THatchBdry island;
    THatchEdge edge;
    edge.start = {kE + 5, kN + 5};
    edge.end = {kE + 9, kN + 5};
    island.edges.push_back(edge);
    // The same edge object is filled again for the second edge. Its ends must agree with the
    // angles: centre (7, 5) plus radius 2 at angle 0 is (9, 5), where the straight edge ended, and
    // at half a turn it is (5, 5), where that edge began.
    edge.kind = THatchEdge::Kind::Arc;
    edge.center = {kE + 7, kN + 5};
    edge.radius = 2.0;
    edge.startAngle = 0.0;
    edge.endAngle = krt::geom::kPi;
    edge.start = {kE + 9, kN + 5};
    edge.end = {kE + 5, kN + 5};
    island.edges.push_back(edge);
    def.boundaries.Add(island);
    THatchLine family;
    family.angle = krt::geom::kPi / 4;
    family.offset = {0.0, 1.5};
    def.pattern = CHatchType("LINEE", {family});
    def.elevation = 1.0;
    def.seedPnt = {kE + 2, kN + 2};
    auto e = t.New<CEntHatch>();
    e->SetDef(def, t.Data()->GetObjectFactory());
    return e;
}

// Returns the concrete type, so that the caller can use its own SetDimension. Rebuild is left to
// the caller because it needs the measured points, which are not set yet.
template <class Dimension>
krt::Ref<Dimension> NewDimension(TransformTest& t)
{
    auto e = t.New<Dimension>();
    e->SetBaseDimStyle(FindDimStyle(*t.Data(), "Standard"));
    return e;
}
krt::Ref<CEnt> MakeDimLinear(TransformTest& t)
{
    auto e = NewDimension<CEntDimensionLinear>(t);
    e->SetDimension({kE, kN, 0}, {kE + 12, kN + 3, 0}, {kE + 5, kN + 8, 0}, 0.2);
    e->Rebuild(t.Data()->GetObjectFactory());
    return e;
}
krt::Ref<CEnt> MakeDimAligned(TransformTest& t)
{
    auto e = NewDimension<CEntDimensionAligned>(t);
    e->SetDimension({kE, kN, 0}, {kE + 12, kN + 3, 0}, {kE + 5, kN + 8, 0});
    // Must come before Rebuild, so that the picture is drawn with the text at the place given
    // here.
    e->SetTextPnt({kE + 4, kN + 9, 0});
    e->Rebuild(t.Data()->GetObjectFactory());
    return e;
}
krt::Ref<CEnt> MakeDimAngular(TransformTest& t)
{
    auto e = NewDimension<CEntDimensionAngular3Pt>(t);
    e->SetDimension({kE, kN, 0}, {kE + 10, kN, 0}, {kE + 6, kN + 8, 0}, {kE + 7, kN + 4, 0});
    e->Rebuild(t.Data()->GetObjectFactory());
    return e;
}

// Kinds in their own system, seen from below: the (0, 0, -1) extrusion is ordinary.
const VECTOR_3D kDown(0, 0, -1);
krt::Ref<CEnt> MakeArcFromBelow(TransformTest& t)
{
    auto e = t.New<CEntArc>();
    e->SetExtrusion(kDown);
    // Coordinates are in the arc's own system, whose x and z run against those of the drawing.
    // This centre is (kE + 5, kN + 5, -2) on the sheet, and the arc runs clockwise when seen from
    // above.
    e->SetArc({-kE - 5, kN + 5, 2}, 3, 0.3, 2.5);
    return e;
}
krt::Ref<CEnt> MakeTextFromBelow(TransformTest& t)
{
    auto e = t.New<CEntText>();
    e->SetExtrusion(kDown);
    e->SetText(TEXT_3D(CTextContext("Quota 12", 2.5, 0.2, 0.8, 0.4), nullptr, {-kE - 1, kN + 1, 0.25},
                       TextJust::BottomRight, 0));
    return e;
}
krt::Ref<CEnt> MakePolyline2DFromBelow(TransformTest& t)
{
    auto e = t.New<CEntPolyline2D>();
    e->SetExtrusion(kDown);
    e->SetCtrlPnts({CVertex2D::Create({-kE, kN}, 0.0, 1.0, 2.0), CVertex2D::Create({-kE - 10, kN}, 0.5, 2.0, 2.0),
                    CVertex2D::Create({-kE - 10, kN + 8}, -0.3, 0.0, 0.0)});
    e->SetElevation(3.0);
    return e;
}
krt::Ref<CEnt> MakeSolidFromBelow(TransformTest& t)
{
    auto e = t.New<CEntSolid>();
    e->SetExtrusion(kDown);
    e->SetSolid({PNT_2D(-kE, kN), PNT_2D(-kE - 4, kN), PNT_2D(-kE - 2, kN + 3), PNT_2D(-kE - 2, kN + 3)}, 2.0);
    return e;
}
krt::Ref<CEnt> MakeInsertFromBelow(TransformTest& t)
{
    auto e = t.New<CEntInsert>();
    e->SetExtrusion(kDown);
    TInsertPlacement p = SymbolPlacement();
    p.insertPnt = {-kE - 20, kN + 20, 1};
    // The placement already has a scaleY of -1.5, so both axes of the plane now run backwards in
    // the insert's own system, on top of the downward extrusion.
    p.scaleX = -2;
    e->SetInsert(t.Symbol(), p);
    return e;
}
krt::Ref<CEnt> MakeFixedInsertFromBelow(TransformTest& t)
{
    auto e = t.New<CEntFixedInsert>();
    e->SetExtrusion(kDown);
    TInsertPlacement p;
    p.insertPnt = {-kE - 7, kN + 3, 2};
    p.rotation = 1.1;
    e->SetInsert(t.Symbol(), p);
    return e;
}
krt::Ref<CEnt> MakeNestedMirroredInsert(TransformTest& t)
{
    // The symbol mirrored inside a second block, that block inserted mirrored the other way and turned.
    CBlock* outer = FindBlock(*t.Data(), "GRUPPO");
    // The maker runs once per map on the same document, so the outer block is filled only the
    // first time; adding the inner insert again would double its picture.
    if (!outer) {
        outer = t.Block("GRUPPO", {2, -1, 0});
        auto inner = t.New<CEntInsert>();
        TInsertPlacement p;
        p.insertPnt = {4, 1, 0};
        p.scaleX = -1.5;
        p.rotation = 0.4;
        inner->SetInsert(t.Symbol(), p);
        outer->AddEnt(inner.get());
    }
    auto e = t.New<CEntInsert>();
    TInsertPlacement p;
    p.insertPnt = {kE + 30, kN + 10, 0};
    // The inner insert reverses x and this one reverses y, so the two reversals cancel in
    // handedness. The uneven scales do not cancel: with the inner turn of 0.4 between them the
    // symbol comes out skewed, which a single scale and rotation cannot express.
    p.scaleY = -2;
    p.rotation = 2.2;
    e->SetInsert(outer, p);
    return e;
}
krt::Ref<CEnt> MakeHatchFromBelow(TransformTest& t)
{
    THatchDef def;
    THatchBdry outer;
    outer.flags = 1 | 2;
    outer.vertices = {{-kE, kN}, {-kE - 20, kN}, {-kE - 20, kN + 12}, {-kE, kN + 12}};
    // The vertices run west and then north, clockwise in this system, so the same positive bulge
    // bows inwards here: the side at -kE - 20 reaches -kE - 17.6.
    outer.bulges = {0.0, 0.4, 0.0, 0.0};
    def.boundaries.Add(outer);
    THatchLine family;
    family.angle = krt::geom::kPi / 6;
    family.offset = {0.0, 1.5};
    // A positive length is drawn and a negative one is a gap, so the pattern repeats every 2.5.
    // Dashes make the starting point along each line matter, not only the spacing between lines.
    family.dashes = {2.0, -0.5};
    def.pattern = CHatchType("TRATTI", {family});
    def.elevation = 1.0;
    auto e = t.New<CEntHatch>();
    e->SetExtrusion(kDown);
    e->SetDef(def, t.Data()->GetObjectFactory());
    return e;
}
krt::Ref<CEnt> MakeDimAlignedFromBelow(TransformTest& t)
{
    auto e = NewDimension<CEntDimensionAligned>(t);
    e->SetExtrusion(kDown);
    // The measured points are the same as in MakeDimAligned, with kE not negated: they are given
    // in drawing coordinates even though the extrusion points down.
    e->SetDimension({kE, kN, 0}, {kE + 12, kN + 3, 0}, {kE + 5, kN + 8, 0});
    e->Rebuild(t.Data()->GetObjectFactory());
    return e;
}
krt::Ref<CEnt> MakeBareHatch(TransformTest& t)
{
    // Read from a file with its pattern entities only: nothing to generate them from, so they are mapped.
    krt::Ref<CBlock> block = CBlock::Create("*H9", {}, 1, t.Data(), true);
    auto line = t.New<CEntLine>();
    line->SetLine({kE, kN, 1}, {kE + 8, kN + 3, 1});
    block->AddEnt(line.get());
    auto dot = t.New<CEntPnt>();
    dot->SetPnt({kE + 2, kN + 5, 1});
    block->AddEnt(dot.get());
    return CreateEntHatch(t.Data(), block.get(), CHatchType("LINEE", {}), 1.0, 0.0, 1.0, {});
}
krt::Ref<CEnt> MakeDimLinearFromBelow(TransformTest& t)
{
    // The angle is measured in the dimension's own system.
    auto e = NewDimension<CEntDimensionLinear>(t);
    e->SetExtrusion(kDown);
    e->SetDimension({kE, kN, 0}, {kE + 12, kN + 3, 0}, {kE + 5, kN + 8, 0}, 0.5);
    e->Rebuild(t.Data()->GetObjectFactory());
    return e;
}
krt::Ref<CEnt> MakeDimAngularFromBelow(TransformTest& t)
{
    // The arc point lies in the dimension's own system: seen from below, its x runs west.
    auto e = NewDimension<CEntDimensionAngular3Pt>(t);
    e->SetExtrusion(kDown);
    // The first three points are in drawing coordinates, the last is not: -kE - 7 in the
    // dimension's system is kE + 7 on the sheet, the same arc point that MakeDimAngular uses.
    e->SetDimension({kE, kN, 0}, {kE + 10, kN, 0}, {kE + 6, kN + 8, 0}, {-kE - 7, kN + 4, 0});
    e->Rebuild(t.Data()->GetObjectFactory());
    return e;
}

// A row added here enters all three table tests. The values after the maker are flat, styled and
// tolerance in that order, and those left out keep the defaults of KindCase.
const KindCase kKinds[] = {
    {"Point", &MakePoint},
    {"LineWithThickness", &MakeLine},
    {"Circle", &MakeCircle},
    {"TiltedCircle", &MakeTiltedCircle},
    {"Arc", &MakeArc},
    {"ArcOfAWholeTurn", &MakeWholeTurnArc},
    {"ArcOfAWholeTurnRoundedUp", &MakeWholeTurnRoundedUpArc},
    {"Polyline3D", &MakePolyline3D},
    {"Text", &MakeText},
    {"Attdef", &MakeAttdef},
    {"Insert", &MakeInsert},
    {"Attrib", &MakeAttrib},
    {"Face3D", &MakeFace},
    {"WidePolyline2D", &MakePolyline2D},
    {"Ellipse", &MakeEllipse},
    {"SolidWithThickness", &MakeSolid},
    {"FixedInsert", &MakeFixedInsert},
    {"Polygon", &MakePolygon},
    {"Image", &MakeImage, true},
    {"Triangulation", &MakeTris},
    // Offsets from the reference point are floats: a turn rounds them to some micrometres.
    {"PointCloud", &MakePntCld, false, false, 1e-5},
    {"Hatch", &MakeHatch, false, false, 1e-6},
    {"DimLinear", &MakeDimLinear, false, true},
    {"DimAlignedWithMovedText", &MakeDimAligned, false, true},
    {"DimAngular3Pt", &MakeDimAngular, false, true},
    {"ArcFromBelow", &MakeArcFromBelow},
    {"TextFromBelow", &MakeTextFromBelow},
    {"Polyline2DFromBelow", &MakePolyline2DFromBelow},
    {"SolidFromBelow", &MakeSolidFromBelow},
    {"MirroredInsertFromBelow", &MakeInsertFromBelow},
    {"NestedMirroredInsert", &MakeNestedMirroredInsert},
    {"FixedInsertFromBelow", &MakeFixedInsertFromBelow},
    {"DashedHatchFromBelow", &MakeHatchFromBelow, false, false, 1e-6},
    {"DimAlignedFromBelow", &MakeDimAlignedFromBelow, false, true},
    {"DimLinearFromBelow", &MakeDimLinearFromBelow, false, true},
    {"HatchOnAReadyBlock", &MakeBareHatch},
    {"DimAngular3PtFromBelow", &MakeDimAngularFromBelow, false, true},
};

// Boxes the images of all eight corners, so it does not matter which corner becomes the minimum
// after a mirror or a quarter turn. For a slanted turn the result would be too big: the box of a
// unit circle turned by 45 degrees has corners reaching 1.41, while the circle still reaches 1.
RECT_3D MapBox(const RECT_3D& box, CEntTransformVisitor& visitor)
{
    PNT_3D corners[8];
    box.corners(corners);
    RECT_3D out;
    for (const PNT_3D& c : corners)
        out.updateRegion(visitor.GetMap().Point(c));
    return out;
}

// The worst of the six sides, so an error in one side is not averaged away.
double BoxDeviation(const RECT_3D& a, const RECT_3D& b)
{
    return std::max({std::abs(a.xmin - b.xmin), std::abs(a.ymin - b.ymin), std::abs(a.zmin - b.zmin),
                     std::abs(a.xmax - b.xmax), std::abs(a.ymax - b.ymax), std::abs(a.zmax - b.zmax)});
}

} // namespace

TEST_F(TransformTest, EveryKindComesBackFromEveryMapAndItsInverse)
{
    CObjectFactory* factory = data->GetObjectFactory();
    for (const KindCase& kind : kKinds)
        for (const MapCase& map : kMaps) {
            if (kind.flat && map.tilts)
                continue;
            SCOPED_TRACE(std::string(kind.name) + " " + map.name);
            krt::Ref<CEnt> ent = kind.make(*this);
            // The reference points come from the clone, so the comparison at the end also requires
            // that Clone copied the whole picture.
            const krt::Ref<CEnt> original = ent->Clone();
            const std::vector<PNT_3D> before = Decompose(*original);
            // Two empty pictures would agree under any map, so a maker that draws nothing has to
            // stop the test here.
            ASSERT_FALSE(before.empty());

            auto forward = map.forward(factory);
            ent->Accept(*forward);
            // A refused entity could be left as it was and then pass the round trip without having
            // been transformed.
            EXPECT_EQ(forward->GetNoRefused(), 0u);
            // Guards the other empty success: if both visitors did nothing, the entity would come
            // back perfectly.
            EXPECT_GT(Deviation(before, Decompose(*ent)), 1e-3) << "the map changed nothing";

            auto inverse = map.inverse(factory);
            ent->Accept(*inverse);
            EXPECT_EQ(inverse->GetNoRefused(), 0u);
            // A point cloud is held to 1e-5 under a move, while a line is held to 1e-9 under a
            // move and to 1e-7 under the tilt.
            EXPECT_LE(Deviation(before, Decompose(*ent)), std::max(map.tolerance, kind.tolerance));
        }
}

// An ellipse under a map that distorts its plane gets new axes and parameters shifted along them: one whose
// parameters make a whole turn, however rounded, stays the whole ellipse and becomes no sliver.
TEST_F(TransformTest, AWholeEllipseStaysWholeUnderAnUnevenScale)
{
    constexpr double kStretch[3][3] = {{2, 0, 0}, {0, 3, 0}, {0, 0, 1}};
    const double turn = krt::geom::kTwoPi;
    // Each start is tried with three ends: the start itself, a whole turn one step up and a whole
    // turn one step down. All fifteen count as closed before the stretch.
    for (const double start : {0.3, 1.0, 2.0, 4.0, 5.5})
        for (const double end : {start, std::nextafter(start + turn, 10.0), std::nextafter(start + turn, 0.0)}) {
            SCOPED_TRACE(testing::Message() << start << " to " << end);
            auto e = New<CEntEllipse>();
            // The axes are turned by 0.3 against the directions of the stretch, so they do not
            // stay perpendicular and new ones must be found. That is the step in which the
            // parameters are shifted and rounded.
            e->SetEllipse({{kE + 8, kN + 8, 0}, 4, 1, 0.3, start, end});
            ASSERT_TRUE(e->GetParamRange().IsClosed());
            CEntRotateVisitor stretch(data->GetObjectFactory(), Linear(kStretch, {}));
            e->Accept(stretch);
            EXPECT_EQ(stretch.GetNoRefused(), 0u);
            EXPECT_TRUE(e->GetParamRange().IsClosed());
        }
}

TEST_F(TransformTest, AMoveCarriesEveryPointOfTheEntity)
{
    // A round trip cannot tell a point moved in the wrong system (its inverse moves it back): a move shows it.
    const MapCase& move = kMaps[0];
    for (const KindCase& kind : kKinds) {
        if (std::string(kind.name) == "Attrib")
            continue; // decomposed in its insert's block coordinates
        SCOPED_TRACE(kind.name);
        krt::Ref<CEnt> ent = kind.make(*this);
        // Taken before Accept, which changes the entity in place.
        std::vector<PNT_3D> expected = Decompose(*ent);
        auto forward = move.forward(data->GetObjectFactory());
        for (PNT_3D& p : expected)
            p = forward->GetMap().Point(p);
        ent->Accept(*forward);
        // The bound of 1e-8 is about ten steps of a double at the northing, enough for points that
        // are derived from moved centres and corners rather than moved themselves.
        EXPECT_LE(Deviation(expected, Decompose(*ent)), std::max(1e-8, kind.tolerance));
    }
}

TEST_F(TransformTest, ExtentsFollowMapsThatCarryBoxesToBoxes)
{
    CObjectFactory* factory = data->GetObjectFactory();
    for (const KindCase& kind : kKinds)
        for (const MapCase& map : kMaps) {
            // Styled kinds drop out only when the map scales, since a dimension's text and arrows
            // keep their size and its box does not grow by the same factor. They are still checked
            // under the move and the mirror.
            if (!map.boxesMap || std::string(kind.name) == "Attrib" || (kind.styled && map.scales))
                continue;
            SCOPED_TRACE(std::string(kind.name) + " " + map.name);
            krt::Ref<CEnt> ent = kind.make(*this);
            const RECT_3D before = CalcVolume(*ent);
            auto forward = map.forward(factory);
            ent->Accept(*forward);
            EXPECT_LE(BoxDeviation(CalcVolume(*ent), MapBox(before, *forward)), std::max(1e-8, kind.tolerance));
        }
}

} // namespace qor::test
