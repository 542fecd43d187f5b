// For every entity kind: a change and its memento restore the entity exactly.
#include <gtest/gtest.h>

#include "ModelFixture.h"

#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntEllipse.h"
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
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/TableFunctions.h"

#include <functional>

namespace qor::test {
namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

// A large coordinate shared by nearly all the cases, so the exact comparisons run on values where
// a loss of double precision would show.
constexpr double N = 5'000'000.0; // a northing

// How to make one kind in a first state and bring it into a second one, through its setters.
struct KindCase
{
    const char* name;
    // Returns the entity in its first state, held only by the returned Ref; the test itself puts
    // it into the drawing's table.
    std::function<krt::Ref<CEnt>(CData&)> make;
    // Runs once the entity lies in the drawing's table, so the setters act on an inserted entity
    // and not on a loose one.
    std::function<void(CEnt&, CData&)> change;
};

// The cast is unchecked: T must be the kind that the same case's make created, or the behaviour is
// undefined.
template <class T>
T& As(CEnt& ent)
{
    return static_cast<T&>(ent);
}

// Creates through the document's own factory and places the entity on layer 0, so that the test's
// later move to another layer is a real change. The typed Ref is handed back as a Ref to the
// common base, which is why the cases need As to reach their own setters.
template <class T>
krt::Ref<CEnt> New(CData& data)
{
    krt::Ref<T> ent = data.GetObjectFactory()->Create<T>();
    ent->SetLayer(data.GetLayer0());
    return ent;
}

using EntityMemento = ModelTest;

// All cases run in this order on one and the same document. A block that a case adds, such as
// "PALO" or "SIMBOLO", is therefore already in the block table when later cases run, and a new
// case should bring a name of its own.
const KindCase kCases[] = {
    {"point",
     [](CData& d) {
         auto e = New<CEntPnt>(d);
         As<CEntPnt>(*e).SetPnt({10, N, 1});
         return e;
     },
     [](CEnt& e, CData&) {
         As<CEntPnt>(e).SetPnt({11, N + 1, 2});
     }},
    {"line",
     [](CData& d) {
         auto e = New<CEntLine>(d);
         As<CEntLine>(*e).SetLine({0, N, 0}, {10, N, 0});
         return e;
     },
     [](CEnt& e, CData&) {
         // Near 5,000,000 neighbouring float values lie 0.5 apart, so a step of 0.001 exists only
         // while the coordinate stays a double all the way.
         As<CEntLine>(e).SetEndPnt({10, N + 0.001, 0});
     }},
    {"circle",
     [](CData& d) {
         auto e = New<CEntCircle>(d);
         As<CEntCircle>(*e).SetCircle({1, N, 0}, 2.5);
         return e;
     },
     [](CEnt& e, CData&) {
         As<CEntCircle>(e).SetRadius(3.0);
         // The radius belongs to the circle, but the extrusion is set through the base class, so
         // this case alters both parts of the entity.
         e.SetExtrusion({0, 0, -1});
     }},
    {"arc",
     [](CData& d) {
         auto e = New<CEntArc>(d);
         As<CEntArc>(*e).SetArc({1, N, 0}, 2.5, 0.1, 2.0);
         return e;
     },
     [](CEnt& e, CData&) {
         // Only the last argument differs from the first state, 2.5 instead of 2.0; the other
         // three are passed again unchanged.
         As<CEntArc>(e).SetArc({1, N, 0}, 2.5, 0.1, 2.5);
     }},
    {"3D polyline",
     [](CData& d) {
         auto e = New<CEntPolyline3D>(d);
         As<CEntPolyline3D>(*e).SetCtrlPnts({{{0, N, 0}}, {{5, N, 1}}, {{5, N + 5, 2}}});
         return e;
     },
     [](CEnt& e, CData&) {
         auto& p = As<CEntPolyline3D>(e);
         p.Close(true);
         p.SetCurve(PolyCurve::CubicSpline);
         p.DoSetWidth(0.5);
     }},
    {"text",
     [](CData& d) {
         auto e = New<CEntText>(d);
         As<CEntText>(*e).SetText(TEXT_3D(CTextContext("Quota 12", 2.0), GetStyleStandard(d), {0, N, 0}));
         return e;
     },
     [](CEnt& e, CData&) {
         // The text is edited in a local TEXT_3D and handed back whole, so rotation, justification
         // and flags reach the entity through a single SetText.
         TEXT_3D text = As<CEntText>(e).GetText();
         text.Context().SetRotate(0.5);
         text.SetJust(TextJust::MiddleCenter);
         text.SetFlags(textflag::Backward | textflag::UpsideDown);
         As<CEntText>(e).SetText(text);
     }},
    {"attribute definition",
     [](CData& d) {
         auto e = New<CEntAttdef>(d);
         As<CEntAttdef>(*e).SetText(TEXT_3D(CTextContext("1", 1.0), GetStyleStandard(d), {0, 0, 0}));
         As<CEntAttdef>(*e).SetAttdef("NUM", "Numero", 0);
         return e;
     },
     [](CEnt& e, CData&) { As<CEntAttdef>(e).SetAttdef("NUM", "Numero del punto", attflag::Invisible); }},
    {"insert with attributes",
     [](CData& d) {
         auto e = New<CEntInsert>(d);
         auto& insert = As<CEntInsert>(*e);
         insert.SetInsert(AddNewBlock(d, "PALO"), {{5, N, 0}, 2, -2, 1, 0.3});
         auto attrib = d.GetObjectFactory()->Create<CEntAttrib>();
         attrib->SetTag("NUM");
         attrib->SetString("7");
         insert.AddAttrib(attrib.get());
         return e;
     },
     [](CEnt& e, CData&) {
         auto& insert = As<CEntInsert>(e);
         // This changes a child entity, not the insert's own data. The insert's memento has to
         // reach into its attributes for the restored insert to equal the earlier clone.
         insert.GetAttrib(0)->SetString("8");
         insert.SetInsertPnt({6, N, 0});
     }},
    {"attribute",
     [](CData& d) {
         auto e = New<CEntAttrib>(d);
         As<CEntAttrib>(*e).SetTag("A");
         return e;
     },
     [](CEnt& e, CData&) { As<CEntAttrib>(e).SetAttFlags(attflag::Invisible); }},
    {"3D face",
     [](CData& d) {
         auto e = New<CEnt3DFace>(d);
         As<CEnt3DFace>(*e).Set3DFace({{{0, N, 0}, {1, N, 0}, {1, N + 1, 1}, {1, N + 1, 1}}}, 0);
         return e;
     },
     [](CEnt& e, CData&) {
         // The face was made with its last two corners equal, (1, N + 1, 1) twice. Moving corner 3
         // to (0, N + 1, 1) gives four distinct corners.
         As<CEnt3DFace>(e).SetVertexPos(3, {0, N + 1, 1});
         As<CEnt3DFace>(e).SetFlags(CEnt3DFace::flagTriangle | 1);
     }},
    {"2D polyline",
     [](CData& d) {
         auto e = New<CEntPolyline2D>(d);
         As<CEntPolyline2D>(*e).SetCtrlPnts(
             {CVertex2D::Create({0, N}, 0.5, 1, 2), CVertex2D::Create({10, N}), CVertex2D::Create({10, N + 10})});
         return e;
     },
     [](CEnt& e, CData&) {
         auto& p = As<CEntPolyline2D>(e);
         // Only the first vertex carries the extra values 0.5, 1 and 2, so after the reversal both
         // the order of the points and the place of those values differ from the first state.
         p.ReversePnts();
         p.Close(true);
         p.SetElevation(3.0);
         p.SetCurve(PolyCurve::Fit);
     }},
    {"ellipse",
     [](CData& d) {
         auto e = New<CEntEllipse>(d);
         As<CEntEllipse>(*e).SetEllipse({{0, N, 0}, 10, 2, 0.3, 0, 0});
         return e;
     },
     [](CEnt& e, CData&) {
         // Centre and the 0.3 stay; 10 and 2 change places and the last two values go from 0, 0 to
         // 1, 2.
         As<CEntEllipse>(e).SetEllipse({{0, N, 0}, 2, 10, 0.3, 1, 2});
     }},
    {"solid",
     [](CData& d) {
         auto e = New<CEntSolid>(d);
         As<CEntSolid>(*e).SetSolid({{{0, N}, {1, N}, {1, N + 1}, {1, N + 1}}}, 0);
         return e;
     },
     [](CEnt& e, CData&) {
         As<CEntSolid>(e).SetVertexPos(3, {0, N + 1});
         As<CEntSolid>(e).SetElevation(2);
     }},
    {"fixed insert",
     [](CData& d) {
         auto e = New<CEntFixedInsert>(d);
         As<CEntFixedInsert>(*e).SetInsert(AddNewBlock(d, "SIMBOLO"), {{5, N, 0}});
         As<CEntFixedInsert>(*e).SetSize(16, 16);
         return e;
     },
     [](CEnt& e, CData&) { As<CEntFixedInsert>(e).SetSize(24, 12); }},
    {"polygon",
     [](CData& d) {
         auto e = New<CEntPolygon>(d);
         As<CEntPolygon>(*e).SetCtrlPnts({{0, N, 0}, {1, N, 0}, {1, N + 1, 0}});
         return e;
     },
     [](CEnt& e, CData&) {
         // Three points exist, so index 3 is one past the last and the new point is appended.
         As<CEntPolygon>(e).DoInsertCtrlPnt(3, {0, N + 1, 0});
         As<CEntPolygon>(e).SetFilled(true);
     }},
    {"image",
     [](CData& d) {
         auto e = New<CEntImage>(d);
         // The reference returned by Create ends with this statement, so the entity has to hold
         // the image itself from here on.
         As<CEntImage>(*e).SetImageInfo(CRasterImage::Create("orto.tif", 100, 50).get(), {{0, N, 0}, 0.5, 0.5, 0});
         return e;
     },
     [](CEnt& e, CData&) {
         As<CEntImage>(e).SetRotate(0.2);
         As<CEntImage>(e).SetScale(0.25, 0.25);
         As<CEntImage>(e).SetVisible(false);
     }},
    {"point cloud",
     [](CData& d) {
         auto e = New<CEntPntCld>(d);
         auto cloud = krt::MakeRef<krt::CPntCld>(PNT_3D{0, N, 0});
         // Gives the points (0, N, 0) to (4, N + 4, 2), each one step further on all three axes.
         for (int i = 0; i < 5; ++i)
             cloud->AddPnt({double(i), N + i, 0.5 * i}, 0x00FF00);
         As<CEntPntCld>(*e).SetPntCld(cloud);
         return e;
     },
     [](CEnt& e, CData&) {
         // The cloud is edited inside the callback. The order matters: DelSelPnts acts on the
         // selection as the two calls before it left it.
         As<CEntPntCld>(e).EditPntCld([](krt::CPntCld& cloud) {
             cloud.SelPnt(1, false);
             cloud.SelPnt(3, false);
             cloud.DelSelPnts();
         });
     }},
    {"triangulation",
     [](CData& d) {
         auto e = New<CEntTris>(d);
         CTris tris;
         for (const PNT_3D& p : {PNT_3D{0, N, 0}, PNT_3D{1, N, 0}, PNT_3D{0, N + 1, 0}, PNT_3D{1, N + 1, 1}})
             tris.AddVertex(p);
         // Both triangles share the edge between vertices 1 and 2 and run the same way round when
         // seen from above.
         tris.AddTriangle(0, 1, 2);
         tris.AddTriangle(1, 3, 2);
         As<CEntTris>(*e).SetTris(tris);
         return e;
     },
     [](CEnt& e, CData&) {
         // Index 1 is the triangle 1, 3, 2. Vertex 3 belongs to it alone, so after the deletion no
         // remaining triangle refers to that vertex.
         As<CEntTris>(e).SelectTriangle(1, true);
         As<CEntTris>(e).DeleteSelected();
     }},
};

TEST_F(EntityMemento, EveryKindIsRestoredExactlyInPlace)
{
    CLayer* other = AddNewLayer(*data, "CONFINI");
    CDrawing* second = data->GetDrawingManager().AddDrawing(0, "Strato 2", true, false, false, false);
    for (const KindCase& kind : kCases) {
        SCOPED_TRACE(kind.name);
        krt::Ref<CEnt> ent = kind.make(*data);
        drawing->GetEntTable().Add(ent.get());
        // The clone is the yardstick for equality and is taken before any change; the memento is
        // then judged against it and not only against itself.
        const krt::Ref<CEnt> before = ent->Clone();
        const krt::Ref<krt::IMemento> memento = ent->CreateMemento();
        EXPECT_FALSE(ent->HasChanged(*memento));

        kind.change(*ent, *data);
        ent->SetLayer(other);
        ent->SetColor(3);
        ent->SetThickness(1.5);
        // Moves the entity into the second drawing's table, so the restore must bring back its
        // place in a table as well as its values.
        ent->ChangeDrawing(second);
        ent->Select(true);
        // ASSERT and not EXPECT: if nothing had changed, the restore checks below would pass
        // without proving anything, so the test stops here.
        ASSERT_TRUE(ent->HasChanged(*memento));
        ASSERT_FALSE(ent->IsEqualTo(*before));

        ent->SetMemento(*memento);
        EXPECT_TRUE(ent->IsEqualTo(*before));
        EXPECT_FALSE(ent->HasChanged(*memento));
        EXPECT_EQ(ent->GetDrawing(), drawing);
        EXPECT_TRUE(drawing->GetEntTable().Contains(ent.get()));
        // The mark was set after the clone was taken, yet IsEqualTo held above, so equality does
        // not look at the selection either.
        EXPECT_TRUE(ent->IsSelected()) << "the selected mark is not part of a memento";
    }
    // Each round moved its entity here and the memento took it back out, so nothing may be left
    // behind.
    EXPECT_EQ(second->GetEntTable().GetNoEnts(), 0u);
}

TEST_F(EntityMemento, AMementoWorksOnARemovedEntityAndACloneIsDeepAndSilent)
{
    CEntInsert* insert = AddNew<CEntInsert>();
    auto attrib = data->GetObjectFactory()->Create<CEntAttrib>();
    attrib->SetString("1");
    insert->AddAttrib(attrib.get());

    const krt::Ref<CEntInsert> clone = insert->CloneAs<CEntInsert>();
    // Drops the notices caused by adding the insert, so whatever is heard next could come only
    // from the clone.
    listener.notices.clear();
    clone->GetAttrib(0)->SetString("2");
    clone->SetInsertPnt({1, 1, 0});
    EXPECT_TRUE(listener.notices.empty()) << "a clone lies in no table and announces nothing";
    EXPECT_EQ(insert->GetAttrib(0)->GetText().GetText(), "1") << "the clone's attributes are its own";
    EXPECT_EQ(clone->GetEntTable(), insert->GetEntTable());
    // A clone answers with its source's table although it does not lie in it, so IsInserted, not
    // GetEntTable, tells whether an entity is really in a table.
    EXPECT_FALSE(clone->IsInserted());

    const krt::Ref<krt::IMemento> memento = insert->CreateMemento();
    // The raw pointer is used again after Remove, which may drop the table's reference; this one
    // keeps the insert alive until the end.
    krt::Ref<CEntInsert> keep(insert);
    drawing->GetEntTable().Remove(insert);
    insert->GetAttrib(0)->SetString("3");
    insert->SetMemento(*memento);
    EXPECT_EQ(insert->GetAttrib(0)->GetText().GetText(), "1");
    // Compares addresses: the same attribute object gets its old string back, so pointers to it
    // held elsewhere stay good.
    EXPECT_EQ(insert->GetAttrib(0), attrib.get()) << "attributes are restored in place";
}

} // namespace
} // namespace qor::test
