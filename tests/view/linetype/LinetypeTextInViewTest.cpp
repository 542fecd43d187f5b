// The texts of a complex linetype in a real view: drawn from the display lists, where the drawers hand the
// linetype drawer no visitor, with the entity's own pen.
#include "core/CQUOR.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TEXT_3D.h"
#include "support/Drafting.h"
#include "view/CQUORView.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

namespace {

using LinetypeTextInView = qor::test::Drafting;

TEST_F(LinetypeTextInView, TheTextsOfALinetypeShowAlongALine)
{
    // A dash of 4, an "H" 2 high, a gap of 6: on 30 units, centred, the texts stand at x 7, 17 and 27.
    qor::CData& data = *Doc().GetData();
    const auto pattern = [&](const char* name, bool withText) {
        qor::CLtypeComplexDashSeq seq;
        seq.AddDashDouble(4);
        if (withText)
            seq.AddDashText(qor::TEXT_3D(qor::CTextContext("H", 2.0), data.GetDataTables().GetStyleStandard(), {}));
        seq.AddDashDouble(-6);
        krt::Ref<qor::CLtype> ltype = qor::CLtype::Create(name, {}, seq);
        data.GetDataTables().GetLtypeTable().Add(ltype.get());
        return ltype;
    };
    const krt::Ref<qor::CLtype> plain = pattern("TRATTI", false);
    const krt::Ref<qor::CLtype> lettered = pattern("TRATTI_H", true);
    Type("_line⏎5,15⏎35,15⏎⏎");
    ASSERT_EQ(Entities().size(), 1u);
    qor::CEnt& line = *Entities()[0];

    // Ink above the line, where only the texts can be.
    const auto inkAbove = [&](double x0, double x1) {
        View().RegenView();
        View().UpdateWindow();
        const QImage& picture = View().Surface().Front();
        const QRgb background = picture.pixel(Pixel({20, 25, 0}));
        int ink = 0;
        for (QPoint p = Pixel({x0, 16.8, 0}); p.y() <= Pixel({x0, 15.4, 0}).y(); p.ry()++)
            for (p.rx() = Pixel({x0, 0, 0}).x(); p.x() <= Pixel({x1, 0, 0}).x(); p.rx()++)
                ink += picture.pixel(p) != background ? 1 : 0;
        return ink;
    };
    line.SetLtype(plain.get());
    EXPECT_EQ(inkAbove(5, 35), 0);
    line.SetLtype(lettered.get());
    for (const double x : {7.0, 17.0, 27.0})
        EXPECT_GT(inkAbove(x, x + 1.5), 5) << x;
    EXPECT_EQ(inkAbove(10, 16), 0) << "nothing between the texts";
}

} // namespace
