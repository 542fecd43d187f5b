// The UCS commands through the command line and the view: the system they set, the points they refuse, and that
// none of them leaves an undo step.
#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/QuorModule.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/tables/CUcs.h"
#include "platform/window/GDlg.h"
#include "platform/window/ModalSeam.h"
#include "prompt/cmdline/CDlgPrompt.h"
#include "support/Drafting.h"

#include <gmock/gmock.h>

#include <QtWidgets/QLineEdit>

#include <numbers>

namespace {

using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;
using testing::HasSubstr;

class UcsCommands : public qor::test::Drafting
{
protected:
    const krt::geom::CRightRefSys& Ucs() const { return GetCurUcsRefSys(Doc()); }
    void ExpectUcs(const PNT_3D& origin, const VECTOR_3D& x, const VECTOR_3D& y) const
    {
        constexpr double kTol = 1e-6;
        const auto near = [](const PNT_3D& a, const PNT_3D& b) {
            return std::abs(a.x - b.x) < kTol && std::abs(a.y - b.y) < kTol && std::abs(a.z - b.z) < kTol;
        };
        EXPECT_TRUE(near(Ucs().GetOrigin(), origin)) << Ucs().GetOrigin().x << " " << Ucs().GetOrigin().y;
        EXPECT_TRUE(near(PNT_3D::Origin + Ucs().GetXAxis(), PNT_3D::Origin + x))
            << Ucs().GetXAxis().x << " " << Ucs().GetXAxis().y << " " << Ucs().GetXAxis().z;
        EXPECT_TRUE(near(PNT_3D::Origin + Ucs().GetYAxis(), PNT_3D::Origin + y))
            << Ucs().GetYAxis().x << " " << Ucs().GetYAxis().y << " " << Ucs().GetYAxis().z;
    }
};

TEST_F(UcsCommands, ThreePointsRefusesCollinearThenTurnsAndPointsFollow)
{
    Type("_ucs3⏎");
    EXPECT_EQ(Line(), "Specificare nuovo punto di origine <0.000000 0.000000 0.000000>: ");
    Type("10,10⏎");
    EXPECT_EQ(Line(), "Specificare punto sulla parte positiva dell'asse X <11.000000 10.000000 0.000000>: ");
    Type("13,14⏎");
    // Square to the first direction (0.6, 0.8), one unit from the first point, on its left.
    EXPECT_EQ(Line(), "Specificare punto sulla parte positiva Y del piano XY dell'UCS <9.200000 10.600000 0.000000>: ");
    Type("16,18⏎");
    EXPECT_THAT(History(), HasSubstr("I punti sono collineari"));
    EXPECT_THAT(Line(), HasSubstr("Specificare punto sulla parte positiva Y"));
    ExpectUcs({0, 0, 0}, {1, 0, 0}, {0, 1, 0});

    Type("0,20⏎");
    ExpectUcs({10, 10, 0}, {0.6, 0.8, 0}, {-0.8, 0.6, 0});
    EXPECT_EQ(GetCurUcs(Doc()), nullptr); // a system without a name
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_FALSE(Transactions().CanUndo());

    // 100 grads clockwise.
    Type("_ucszrot⏎");
    EXPECT_EQ(Line(), "Specificare angolo di rotazione attorno all'asse Z <90.000000>: ");
    Type("100⏎");
    ExpectUcs({10, 10, 0}, {0.8, -0.6, 0}, {0.6, 0.8, 0});

    Type("_point⏎5,5⏎");
    ASSERT_EQ(Entities().size(), 1u);
    const auto* point = dynamic_cast<const qor::CEntPnt*>(Entities()[0]);
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->GetPnt().x, 17, 1e-6);
    EXPECT_NEAR(point->GetPnt().y, 11, 1e-6);
    EXPECT_NEAR(point->GetPnt().z, 0, 1e-6);
    EXPECT_EQ(Transactions().GetNoUndo(), 1u); // the point only
}

TEST_F(UcsCommands, ZAxisAndVerticalRefuseOnePointTwice)
{
    Type("_ucsz⏎3,4,5⏎3,4,5⏎");
    EXPECT_THAT(History(), HasSubstr("I punti sono coincidenti."));
    EXPECT_THAT(Line(), HasSubstr("Specificare punto sulla parte positiva dell'asse Z"));
    Type("3,4,6⏎");
    ExpectUcs({3, 4, 5}, {1, 0, 0}, {0, 1, 0});

    // One point above the other is one point once the second takes the first one's height.
    Type("_ucsy⏎5,5,2⏎5,5,9⏎");
    EXPECT_THAT(Line(), HasSubstr("Specificare punto sulla parte positiva dell'asse Y"));
    ExpectUcs({3, 4, 5}, {1, 0, 0}, {0, 1, 0});
    Esc();
}

TEST_F(UcsCommands, VerticalStandsOnTheWorldOrigin)
{
    Type("_ucsy⏎5,5,2⏎6,5,7⏎");
    ExpectUcs({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    EXPECT_TRUE(Doc().isCurOpDefault());
}

TEST_F(UcsCommands, ZAxisTakesTheArbitraryAxisFrame)
{
    Type("_ucsz⏎1,2,3⏎1,7,3⏎");
    // Z along world Y: X = world Z x Y normalised = (-1, 0, 0), Y = Z x X = (0, 0, 1).
    ExpectUcs({1, 2, 3}, {-1, 0, 0}, {0, 0, 1});
}

TEST_F(UcsCommands, OriginMovesOnlyTheOrigin)
{
    SetCurUcs(Doc(), {1, 1, 0}, {0, 1, 0}, {-1, 0, 0});
    Type("_ucsorigin⏎");
    Click({7, 8, 0});
    ExpectUcs({7, 8, 0}, {0, 1, 0}, {-1, 0, 0});
    EXPECT_TRUE(Doc().isCurOpDefault());
}

TEST_F(UcsCommands, NegativeAngleIsWrappedBeforeTurning)
{
    SetAngleSystem(Doc(), 0, 0.0, false); // degrees, counter-clockwise
    Type("_ucsxrot⏎-90⏎");
    // A turn of 3 pi / 2 about X: Y goes to -Z.
    ExpectUcs({0, 0, 0}, {1, 0, 0}, {0, 0, -1});
}

TEST_F(UcsCommands, HiddenCommandLineAsksTheAngleInADialog)
{
    const qor::CUcs* top = GetPredefinedUcs(2u);
    SetCurUcs(Doc(), top);
    CommandLine().GetPane()->hide();
    std::string asked;
    {
        krt::ModalSeam::Scope cancel([&](krt::ModalRequest& request) {
            asked = request.caption.str();
            return krt::id::Cancel;
        });
        Doc().execute(71, 0, -1);
    }
    EXPECT_EQ(asked, "Inserire l'angolo");
    EXPECT_EQ(GetCurUcs(Doc()), top); // name and all
    MoveTo({5, 5, 0});
    EXPECT_TRUE(Doc().isCurOpDefault());

    // Confirmed, the angle turns the system at once.
    SetAngleSystem(Doc(), 0, 0.0, false); // degrees, counter-clockwise
    {
        krt::ModalSeam::Scope answer([](krt::ModalRequest& request) {
            if (request.kind != krt::ModalRequest::Kind::Dialog || request.round > 0)
                return krt::id::Cancel;
            static_cast<krt::GDlg*>(request.widget)->Control<QLineEdit>(3000)->setText("90");
            return krt::id::Ok;
        });
        Doc().execute(72, 0, -1);
    }
    // Top turned a quarter about its Z axis.
    ExpectUcs({0, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    EXPECT_EQ(GetCurUcs(Doc()), nullptr);
    MoveTo({5, 5, 0});
    EXPECT_TRUE(Doc().isCurOpDefault());
    CommandLine().GetPane()->show();
}

} // namespace
