// The elevation command through the command line: a typed value, or the distance between two points, becomes
// the document's elevation and the command ends with nothing of its own left on the command line.
#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "platform/window/GDlg.h"
#include "platform/window/Messages.h"
#include "platform/window/ModalSeam.h"
#include "prompt/cmdline/CDlgPrompt.h"
#include "support/Drafting.h"

#include <QtWidgets/QLineEdit>

#include <gmock/gmock.h>

#include <optional>

namespace {

using krt::geom::PNT_3D;
using testing::EndsWith;
using testing::HasSubstr;

using Elevation = qor::test::Drafting;

TEST_F(Elevation, ATypedValueOrTwoPointsSetItAndEndTheCommand)
{
    struct Case
    {
        const char* name;
        std::optional<PNT_3D> click; // a first point picked, then the keys give the second
        const char* keys;
        double elevation;
    };
    const Case cases[] = {
        {"a negative value", {}, "-2⏎", -2.0},
        {"a distance, whatever the heights", PNT_3D{5, 5, 0}, "5,5,3⏎", 3.0},
        {"coincident points", PNT_3D{4, 4, 0}, "4,4,0⏎", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetElevation(Doc(), 0.0); // a picked point lies at the elevation in force
        Type("elevazione⏎");
        if (c.click)
            Click(*c.click);
        Type(c.keys);
        EXPECT_DOUBLE_EQ(GetElevation(Doc()), c.elevation);
        EXPECT_TRUE(Doc().isCurOpDefault());
        EXPECT_EQ(Line(), "Comando: ");
        // The value's line is the last: no prompt of the ended command is written after it.
        EXPECT_THAT(History(), EndsWith(std::string(c.keys, std::string(c.keys).size() - std::string("⏎").size())));
    }
}

TEST_F(Elevation, ThePromptShowsTheElevationInForceAndAFirstPointAsksForTheSecond)
{
    SetElevation(Doc(), 2.5);
    Type("elevazione⏎");
    EXPECT_THAT(Line(), HasSubstr("Digitare nuovo valore per ELEVATION  <2.5"));
    Click({1, 1, 0});
    EXPECT_EQ(Line(), "Specificare secondo punto: ");
    Type("⎋");
    EXPECT_DOUBLE_EQ(GetElevation(Doc()), 2.5);
}

// With the command line hidden the value comes from a dialog: OK sets it, Cancel ends the command, so that no
// later clicks measure an elevation the user did not ask for.
TEST_F(Elevation, WithTheCommandLineHiddenTheDialogSetsItOrCancelEndsTheCommand)
{
    SetElevation(Doc(), 2.5);
    CommandLine().GetPane()->hide();
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        {
            krt::ModalSeam::Scope answer([ok](krt::ModalRequest& request) {
                if (!ok || request.kind != krt::ModalRequest::Kind::Dialog || request.round > 0)
                    return krt::id::Cancel;
                static_cast<krt::GDlg*>(request.widget)->Control<QLineEdit>(3000)->setText("4");
                return krt::id::Ok;
            });
            Doc().execute(137, 0, -1);
        }
        MoveTo({5, 5, 0}); // an ended command goes at the next event of its view
        EXPECT_TRUE(Doc().isCurOpDefault());
        Click({1, 1, 0});
        Click({1, 9, 0});
        EXPECT_DOUBLE_EQ(GetElevation(Doc()), ok ? 4.0 : 2.5);
    }
    CommandLine().GetPane()->show();
}

} // namespace
