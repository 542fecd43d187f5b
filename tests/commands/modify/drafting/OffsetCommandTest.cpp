// Offset through the command line and the view: by a distance to the side of a point, through a point, the
// refusals, and one undo step per copy.
#include "ModifyDrafting.h"

#include "platform/model/core/CQuorUserType.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntLine.h"

namespace {

using krt::geom::PNT_3D;
using qor::test::IsLine;
using testing::ElementsAre;
using testing::StartsWith;

// An entity of another type gives a null cast and so no match. Centre and radius are compared
// within the tolerance; the plane of the circle is not.
MATCHER_P2(IsCircle, centre, radius, "")
{
    const auto* circle = dynamic_cast<const qor::CEntCircle*>(arg);
    return circle && circle->GetCenter().dist(centre) < qor::test::kTolerance &&
           std::abs(circle->GetRadius() - radius) < qor::test::kTolerance;
}

using Offset = qor::test::ModifyDrafting;

TEST_F(Offset, ByDistanceOneCopyPerObjectAndSide)
{
    qor::CEntLine* line = AddLine({0, 5, 0}, {10, 5, 0});
    qor::CEntCircle* circle = Add(CreateEntCircle(Doc(), krt::geom::CIRCLE_3D({20, 10, 0}, 2)));
    Type("_offset⏎");
    EXPECT_THAT(Line(), StartsWith("Specificare distanza di offset o [Punto]"));
    // A distance of zero is not accepted, and the same question is asked again.
    Type("0⏎");
    EXPECT_THAT(Line(), StartsWith("Specificare distanza di offset o [Punto]"));
    Type("3⏎");
    EXPECT_EQ(Line(), "Selezionare oggetto di cui eseguire l'offset o [Esci] <E>: ");
    Click({5, 5, 0});
    EXPECT_EQ(Line(), "Specificare punto sul lato di cui eseguire l'offset o [Esci] <E>: ");
    // The point gives only the side, not the distance: it lies 4 above the line, but the copy is
    // made 3 above it, at y = 8.
    Click({5, 9, 0});
    EXPECT_EQ(Line(), "Selezionare oggetto di cui eseguire l'offset o [Esci] <E>: ");
    Click({5, 5, 0});
    // The same source again, now with a typed point below it, which puts the second copy at y = 2.
    Type("5,1⏎");
    // Inward by more than the radius: nothing, and the next object is asked.
    Click({22, 10, 0});
    // The point is inside the circle, and a radius of 2 less the distance 3 leaves no circle to
    // make.
    Click({20, 10.5, 0});
    EXPECT_EQ(Line(), "Selezionare oggetto di cui eseguire l'offset o [Esci] <E>: ");
    EXPECT_THAT(Entities(), ElementsAre(line, circle, IsLine(PNT_3D{0, 8, 0}, PNT_3D{10, 8, 0}),
                                        IsLine(PNT_3D{0, 2, 0}, PNT_3D{10, 2, 0})));
    Enter();
    EXPECT_TRUE(Doc().isCurOpDefault());
    // Each copy is its own step: this undo removes the copy at y = 2 and leaves the one at y = 8.
    EXPECT_TRUE(Undo());
    EXPECT_THAT(Entities(), ElementsAre(line, circle, IsLine(PNT_3D{0, 8, 0}, PNT_3D{10, 8, 0})));
    // The distance is kept for the next run.
    Type("_offset⏎");
    EXPECT_THAT(Line(), StartsWith("Specificare distanza di offset <3.000000> o [Punto]"));
}

TEST_F(Offset, ThroughATypedOrClickedPoint)
{
    qor::CEntCircle* circle = Add(CreateEntCircle(Doc(), krt::geom::CIRCLE_3D({10, 10, 0}, 2)));
    // The option p takes the place of the distance, so each copy is then defined by a point it
    // passes through.
    Type("_offset⏎p⏎");
    EXPECT_EQ(Line(), "Selezionare oggetto di cui eseguire l'offset o [Esci] <E>: ");
    Click({12, 10, 0});
    EXPECT_EQ(Line(), "Specificare punto di passaggio: ");
    Type("15,10⏎");
    EXPECT_EQ(Line(), "Selezionare oggetto di cui eseguire l'offset o [Esci] <E>: ");
    // This picks the copy just made, of radius 5, which serves as a source like any other. The
    // next point is 6 from the common centre, so the new radius is 6.
    Click({15, 10, 0});
    Click({10, 16, 0});
    EXPECT_THAT(Entities(), ElementsAre(circle, IsCircle(PNT_3D{10, 10, 0}, 5), IsCircle(PNT_3D{10, 10, 0}, 6)));
    // The option e ends the command as Enter does, and the copies stay.
    Type("e⏎");
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_TRUE(Undo());
    EXPECT_THAT(Entities(), ElementsAre(circle, IsCircle(PNT_3D{10, 10, 0}, 5)));
}

TEST_F(Offset, AnEntityThatMayNotBeCopiedGetsNoCopyInEitherMode)
{
    // A user type outlives every entity that uses it.
    static qor::CQuorUserType noCopy(qor::right::Ordinary & ~qor::right::Copy);
    qor::CEntLine* line = AddLine({0, 5, 0}, {10, 5, 0});
    line->SetUserType(&noCopy);
    Type("_offset⏎2⏎");
    Click({5, 5, 0});
    // With a distance the refusal comes at the pick: no side is asked, and the command goes back
    // to choosing an object.
    EXPECT_THAT(History(), testing::HasSubstr("L'entita' selezionata non può essere copiata."));
    EXPECT_EQ(Line(), "Selezionare oggetto di cui eseguire l'offset o [Esci] <E>: ");
    Esc();
    Type("_offset⏎p⏎");
    Click({5, 5, 0});
    // Without the refusal this point would give a copy at y = 8; the table must still hold the
    // source alone.
    Click({5, 8, 0});
    EXPECT_THAT(Entities(), ElementsAre(line));
    Esc();
}

} // namespace
