// The elevation command through the command line: a typed value, or the distance between two points, becomes
// the document's elevation and the command ends with nothing of its own left on the command line.
#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "support/Drafting.h"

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

} // namespace
