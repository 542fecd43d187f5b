// The creation functions the commands use: common attributes, the kind's values, nothing announced.
#include "ModelFixture.h"

#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/EntityCreation.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TableFunctions.h"

#include <gmock/gmock.h>

namespace qor::test {
namespace {

using krt::geom::PNT_3D;
using EntityCreation = ModelTest;

TEST_F(EntityCreation, CommonAttributesAndValuesAreSetSilentlyOnAnEntityInNoTable)
{
    CLayer* roads = AddNewLayer(*data, "STRADE");
    // The values are given by position, so they depend on the field order of TEntCreation. They
    // differ from one another and from plain defaults, which lets the getters below reveal a
    // swapped or forgotten one.
    const TEntCreation common{roads, data->GetLtypeByLayer(), 3, lw050, {0, 0, -1}, 2.5, 0.5};
    // Adding the layer may have announced something; from here on the list must stay empty until
    // the line enters the table.
    listener.notices.clear();

    // A float near 5e6 has steps of 0.5 and would lose the 0.001. The exact comparison of the end
    // point shows that coordinates stay in double precision.
    const krt::Ref<CEntLine> line =
        CreateEntLine(*data->GetObjectFactory(), common, {{1.5e6, 5e6, 0}, {1.5e6 + 10, 5e6 + 0.001, 3}});
    ASSERT_TRUE(line);
    // The returned reference is the sole owner, so an entity that is never added goes away with
    // it.
    EXPECT_EQ(line->GetReferenceCount(), 1);
    EXPECT_FALSE(line->IsInserted());
    EXPECT_EQ(line->GetLayer(), roads);
    EXPECT_EQ(line->GetLtype(), data->GetLtypeByLayer());
    EXPECT_EQ(line->GetColor(), 3);
    EXPECT_EQ(line->GetLineWidth(), lw050);
    EXPECT_EQ(line->GetExtrusion(), krt::geom::VECTOR_3D(0, 0, -1));
    EXPECT_EQ(line->GetThickness(), 2.5);
    EXPECT_EQ(line->GetLtScale(), 0.5);
    EXPECT_EQ(line->GetEndPnt(), PNT_3D(1.5e6 + 10, 5e6 + 0.001, 3));
    EXPECT_EQ(roads->GetNoRef(), 0) << "not a user before it is added";
    EXPECT_THAT(listener.notices, ::testing::IsEmpty());

    // Entering the table is what makes the line a user of its layer and what sends the notice, one
    // for the whole entity.
    drawing->GetEntTable().Add(line.get());
    EXPECT_EQ(roads->GetNoRef(), 1);
    EXPECT_THAT(listener.notices, ::testing::ElementsAre("added 2"));

    // Empty common attributes are allowed: the arc then has no layer and the default extrusion.
    const krt::Ref<CEntArc> arc = CreateEntArc(*data->GetObjectFactory(), {}, {{5, 5, 1}, 2, 0.5, 2.0});
    EXPECT_EQ(arc->GetStartAngle(), 0.5);
    EXPECT_EQ(arc->GetLayer(), nullptr);
    EXPECT_FALSE(arc->HasExtrusion()) << "the world Z axis needs no extrusion record";

    // One flag word carries the closed bit, the line type bit and the kind of curve; the getters
    // below must separate them again. The polyline starts without control points.
    const krt::Ref<CEntPolyline2D> polyline =
        CreateEntPolyline2D(*data->GetObjectFactory(), common, 7.0,
                            polyflag::Closed | polyflag::LtGen | static_cast<std::uint32_t>(PolyCurve::CubicSpline));
    EXPECT_EQ(polyline->GetElevation(), 7.0);
    EXPECT_TRUE(polyline->IsClosed());
    EXPECT_TRUE(polyline->IsLtGen());
    EXPECT_EQ(polyline->GetCurve(), PolyCurve::CubicSpline);
    EXPECT_EQ(polyline->GetNoCtrlPnts(), 0u);
}

TEST_F(EntityCreation, AnAttributeTakesItsDefinitionsPropertiesAndTheValue)
{
    CLayer* names = AddNewLayer(*data, "NOMI");
    // The text of the definition: its contents are replaced in the attribute, while its base point
    // and justification carry over.
    TEXT_3D text;
    text.Context().SetText("?");
    text.SetBasePoint({2, 3, 0});
    text.SetJust(TextJust(4));
    // The fields left out after the line width keep their defaults.
    const TEntCreation common{names, data->GetLtypeByLayer(), 5, lw025};
    const krt::Ref<CEntAttdef> definition =
        CreateEntAttdef(*data->GetObjectFactory(), common, text, "QUOTA", "Quota del punto", attflag::Preset);

    // Only the value is passed. Tag, flags, layer, colour, line width and text placement come from
    // the definition, and "12.50" replaces the "?".
    const krt::Ref<CEntAttrib> attrib = CreateEntAttrib(*data->GetObjectFactory(), "12.50", *definition);
    EXPECT_EQ(attrib->GetTag(), "QUOTA");
    EXPECT_EQ(attrib->GetAttFlags(), attflag::Preset);
    EXPECT_EQ(attrib->GetText().GetText(), "12.50");
    EXPECT_EQ(attrib->GetText().GetBasePoint(), PNT_3D(2, 3, 0));
    EXPECT_EQ(attrib->GetText().GetJust(), TextJust(4));
    EXPECT_EQ(attrib->GetLayer(), names);
    EXPECT_EQ(attrib->GetColor(), 5);
    EXPECT_EQ(attrib->GetLineWidth(), lw025);

    // An insert counts its block once it is in the model.
    CBlock* block = AddNewBlock(*data, "POZZETTO");
    TInsertPlacement placement;
    placement.insertPnt = {1.5e6, 5e6, 0};
    // A negative scale mirrors the insert and must be stored with its sign.
    placement.scaleX = -1.0;
    const krt::Ref<CEntInsert> insert = CreateEntInsert(*data->GetObjectFactory(), common, block, placement);
    EXPECT_EQ(insert->GetBlock(), block);
    // Compares the whole placement, so the fields left at their defaults are checked as well.
    EXPECT_EQ(insert->GetPlacementValues(), placement);
    EXPECT_EQ(block->GetNoRef(), 0);
    drawing->GetEntTable().Add(insert.get());
    EXPECT_EQ(block->GetNoRef(), 1);
}

} // namespace
} // namespace qor::test
