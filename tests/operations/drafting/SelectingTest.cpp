// Selecting between commands: Ctrl and a click cycle through the entities under the cursor, and a pick keeps
// its point count sound whatever the grips do.
#include "core/CQUOR.h"
#include "operations/grips/CGripHandler.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntTable.h"
#include "support/Drafting.h"
#include "support/ModelEntities.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using krt::geom::PNT_3D;
using testing::ElementsAre;

// Three lines through (10, 10); a cursor at (10.2, 10) lies 0, 0.14 and 0.2 from them.
class Cycle : public qor::test::Drafting
{
protected:
    void SetUp() override
    {
        Drafting::SetUp();
        Type("_line⏎5,10⏎15,10⏎⏎_line⏎10,5⏎10,15⏎⏎_line⏎5,5⏎15,15⏎⏎");
        ASSERT_EQ(Entities().size(), 3u);
        horizontal = Entities()[0];
        vertical = Entities()[1];
        diagonal = Entities()[2];
    }
    // Ctrl held at the click, while the command line keeps the keyboard (the view never sees the key itself).
    void CtrlClick(const PNT_3D& at) { Click(at, Qt::ControlModifier); }

    static constexpr PNT_3D kAt{10.2, 10, 0};
    qor::CEnt* horizontal = nullptr;
    qor::CEnt* vertical = nullptr;
    qor::CEnt* diagonal = nullptr;
};

TEST_F(Cycle, WalksFromTheNearestAndTheRightButtonEndsIt)
{
    CtrlClick(kAt);
    EXPECT_THAT(History(), testing::HasSubstr("<Cycle on>"));
    EXPECT_THAT(Selection(), ElementsAre(horizontal));
    Click(kAt);
    EXPECT_THAT(Selection(), ElementsAre(diagonal));
    Click(kAt);
    EXPECT_THAT(Selection(), ElementsAre(vertical));
    Click(kAt);
    EXPECT_THAT(Selection(), ElementsAre(horizontal));
    EXPECT_EQ(Doc().GetGripHandler().GetNoGrips(), 3u); // only the shown entity's grips

    const int rightButtons = Sink().rightButtons;
    RightClick({30, 25, 0});
    EXPECT_THAT(History(), testing::HasSubstr("<Cycle off>"));
    EXPECT_THAT(Selection(), ElementsAre(horizontal));
    EXPECT_EQ(Sink().rightButtons, rightButtons); // the view consumed the right click
    // No cycle any more: a click on empty space opens a window.
    Click({30, 25, 0});
    EXPECT_EQ(Doc().GetActiveOperation()->GetPhysicalState(), 2);
}

TEST_F(Cycle, CandidatesRemovedFromTheModelLeaveTheCycle)
{
    CtrlClick(kAt);
    ASSERT_THAT(Selection(), ElementsAre(horizontal));
    {
        const krt::CEventBracket change(*Doc().GetQuorSourceEvent());
        Table().Remove(diagonal);
    }
    Click(kAt);
    EXPECT_THAT(Selection(), ElementsAre(vertical));
    Click(kAt);
    EXPECT_THAT(Selection(), ElementsAre(horizontal));
}

TEST_F(Cycle, OverOneEntityIsAPlainPick)
{
    CtrlClick({7, 10.1, 0});
    EXPECT_THAT(History(), testing::HasSubstr("<Cycle on>"));
    EXPECT_THAT(History(), testing::HasSubstr("<Cycle off>"));
    EXPECT_THAT(Selection(), ElementsAre(horizontal));
    EXPECT_EQ(Doc().GetActiveOperation()->GetNoPntSelected(), 0u);
}

// A command typed at the command line tells after a pick how many entities are selected, after a window how
// many it found; between commands a pick tells nothing.
TEST_F(Cycle, PicksAndWindowsOfATypedCommandTellWhatTheyFound)
{
    // The last line of the history that reports a count, from the count on.
    const auto lastFound = [this] {
        const std::string history = History();
        const std::size_t at = history.rfind("trovato(i)");
        return at == std::string::npos ? std::string() : history.substr(at, history.find('\n', at) - at);
    };
    Click({7, 10, 0}); // the default operation
    EXPECT_EQ(lastFound(), "");
    Esc();

    Type("_erase⏎");
    Click({7, 10, 0});
    EXPECT_EQ(lastFound(), "trovato(i) 1");
    Click({10, 13, 0});
    EXPECT_EQ(lastFound(), "trovato(i) 2");
    Click({4, 4, 0});
    Click({16, 16, 0}); // only the diagonal is new
    EXPECT_EQ(lastFound(), "trovato(i) 1");
    EXPECT_THAT(Selection(), testing::UnorderedElementsAre(horizontal, vertical, diagonal));
}

using Pick = qor::test::Drafting;

// Esc abandons a window whose first corner is down, with or without a selection: the next click is a first
// corner again, not the window's end.
TEST_F(Pick, EscAbandonsAPendingWindow)
{
    for (const bool withSelection : {false, true}) {
        Type("_line⏎1,1⏎4,4⏎⏎");
        if (withSelection)
            Click({2, 2, 0});
        Click({30, 25, 0});
        ASSERT_EQ(Doc().GetActiveOperation()->GetPhysicalState(), 2);
        Esc();
        EXPECT_EQ(Doc().GetActiveOperation()->GetPhysicalState(), 1) << withSelection;
        Click({0, 0, 0});
        EXPECT_EQ(Doc().GetActiveOperation()->GetPhysicalState(), 2) << withSelection;
        EXPECT_EQ(Doc().GetActiveOperation()->GetPntSelected(0), (PNT_3D{0, 0, 0}));
        EXPECT_THAT(Selection(), testing::IsEmpty());
        Esc();
    }
}

// An entity with more grips than one selection may show: the handler hides them all (the default operation
// starts over at no points), and the pick that selected it still leaves the next click working.
TEST_F(Pick, EntityOverTheGripLimitLeavesTheNextClickWorking)
{
    Type("_line⏎0,20⏎10,20⏎⏎");
    qor::CData& data = *Doc().GetData();
    krt::Ref<qor::CEntPolyline3D> huge = qor::test::MakeEnt<qor::CEntPolyline3D>(data);
    std::vector<qor::CVertex3D> vertices(100001);
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i].pos = {1 + 1e-4 * static_cast<double>(i), 5, 0};
    huge->SetCtrlPnts(std::move(vertices));
    {
        const krt::CEventBracket change(*Doc().GetQuorSourceEvent());
        Table().Add(huge.get());
    }
    Click({5, 5, 0});
    ASSERT_THAT(Selection(), ElementsAre(huge.get()));
    EXPECT_FALSE(Doc().GetGripHandler().IsEnabled());
    EXPECT_EQ(Doc().GetActiveOperation()->GetNoPntSelected(), 0u);
    Click({5, 20, 0});
    EXPECT_THAT(Selection(), testing::UnorderedElementsAre(huge.get(), Entities()[0]));
}

} // namespace
