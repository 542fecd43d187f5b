// The hatch's pattern rows on a document with a view: a change that makes the library cut the pattern short
// says so on the view.
#include "core/CQUOR.h"
#include "core/api/EntityCreation.h"
#include "palette/extract/CQUORPropEntExtractorFactoryVisitor.h"
#include "palette/types/CQUORPropertyTypes.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CHatchType.h"
#include "platform/model/entities/CHatchTypeProvider.h"
#include "platform/window/Messages.h"
#include "platform/window/ModalSeam.h"
#include "platform/window/propertygrid/IPropExtractor.h"
#include "support/Drafting.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kPatternAngle = 0x1400002;
constexpr std::int32_t kPatternScale = 0x1400003;
constexpr int kLinePattern = 53; // "Linea": one family of lines along the pattern angle

using HatchRows = qor::test::Drafting;

// A strip 1,000 long and 0.005 high: fifty lines along it at scale 1e-4, ten million across it.
TEST_F(HatchRows, AnAngleOrScaleThatCutsThePatternIsReported)
{
    // The strip is one closed boundary of four corners, so how many lines the pattern needs
    // depends only on the angle and the scale.
    qor::CHatchBdryCollection strip;
    strip.AddNewBdry();
    for (const krt::geom::PNT_2D corner : {krt::geom::PNT_2D{0, 0}, {1000, 0}, {1000, 0.005}, {0, 0.005}})
        strip.AddPolylinePntToCurBdry(corner);
    const qor::CHatchType* lines = qor::CHatchTypeProvider::GetInstance().GetLegacyHatchType(kLinePattern);
    ASSERT_NE(lines, nullptr);
    krt::Ref<qor::CEntHatch> hatch = CreateEntHatch(Doc(), *lines, 1e-4, 0.0, 0.0, strip);
    ASSERT_TRUE(hatch);
    {
        // The bracket closes at the end of this block, before the first check reads the hatch.
        const krt::CEventBracket change(Doc().GetQuorSourceEvent());
        Table().Add(hatch.get(), true);
    }
    // Starting whole matters: otherwise a cut seen later could not be put down to the edit under
    // test.
    ASSERT_FALSE(hatch->WasCut());

    CQUORPropertyTypes types(Doc());
    qor::CQUORPropEntExtractorFactoryVisitor factory(&Doc(), &types, true);
    const std::unique_ptr<krt::IPropExtractor> rows = factory.CreateExtractor(hatch.get());
    ASSERT_TRUE(rows);

    // Fifty lines in a height of 0.005 at scale 1e-4 mean a spacing equal to the scale. Scale 1e-8
    // therefore asks for 0.005 / 1e-8 = 500,000 lines, and the quarter turn for 1,000 / 1e-4 =
    // 10,000,000; both pass the limit of 50,000 named in the message.
    struct
    {
        std::int32_t id;
        double cutting;
        double whole;
    } const cases[] = {
        {kPatternAngle, std::numbers::pi / 2, 0.0},
        {kPatternScale, 1e-8, 1e-4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<std::string> boxes;
        // The handler writes into boxes by reference, so boxes is declared before it and outlives
        // it.
        krt::ModalSeam::Scope answer([&](krt::ModalRequest& request) {
            if (request.kind == krt::ModalRequest::Kind::MessageBox)
                boxes.push_back(request.caption.str() + ": " + request.text.str());
            return krt::id::Ok;
        });
        krt::CPolyValue value(c.cutting);
        rows->SetPropertyValue(c.id, value);
        EXPECT_TRUE(hatch->WasCut());
        // The whole list is compared, so a second message for the same edit fails as well.
        EXPECT_EQ(boxes, std::vector<std::string>{"Avvertimento: Numero di entità nella definizione dell'hatch "
                                                  "troncate a 50000."});
        boxes.clear();
        // Setting the whole value back must clear the cut without a message. It also returns the
        // hatch to angle 0 and scale 1e-4, so that the next case is cut by its own value alone.
        value = krt::CPolyValue(c.whole);
        rows->SetPropertyValue(c.id, value);
        EXPECT_FALSE(hatch->WasCut());
        EXPECT_TRUE(boxes.empty());
    }
}

} // namespace
