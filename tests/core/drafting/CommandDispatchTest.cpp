// Commands as the user and the host start them: transparent commands over a typed one, typed names that the
// command table gives to the host's frame, and typed angles far outside one turn.
#include "core/CQUOR.h"
#include "core/CQUORCommandTableGenerator.h"
#include "platform/model/entities/CEntLine.h"
#include "support/Drafting.h"
#include "support/Matchers.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using krt::geom::PNT_3D;
using qor::test::IsLine;
using testing::ElementsAre;

using CommandDispatch = qor::test::Drafting;

// Pan (18) and zoom (19) run over a line command and give it back; a replacing command ends both.
TEST_F(CommandDispatch, TransparentCommandsSuspendAndResumeTheTypedOne)
{
    Type("_line⏎0,0⏎");
    Doc().execute(18);
    Doc().execute(19, 0, -1); // ends the pan quietly; the line waits on
    Doc().stopExecute();
    EXPECT_EQ(Sink().operations, "init 2, init 18, end 18, init 19, end 19, terminated, ");
    EXPECT_THAT(History(), testing::EndsWith("\nRipresa del comando _line."));
    EXPECT_EQ(Doc().GetActiveOperation()->GetNoOperation(), 2);
    Type("5,5⏎");
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D{0, 0, 0}, PNT_3D{5, 5, 0})));

    Sink().operations.clear();
    Doc().execute(18);
    Doc().execute(1);
    EXPECT_EQ(Sink().operations, "init 18, end 18, end 2, terminated, init 1, ");
    EXPECT_FALSE(Doc().HasOperationSuspended());
}

// Pairs without a key make host commands: a typed name reaches the frame as the host's id, when it enables it.
TEST_F(CommandDispatch, TypedHostCommandsGoToTheFrameWhenItEnablesThem)
{
    const TMenu2QUORCommand pairs[] = {{80, 900}, {4, 901}, {152, 902}};
    CQUOR::AddQUORCommands(3, pairs, nullptr);
    const TCommand user[] = {{"rilievo", 5000}};
    CQUOR::AddUserCommands(1, user);

    Type("cerchio⏎");
    EXPECT_TRUE(hostCommands.empty());
    EXPECT_THAT(History(), testing::EndsWith("\nComando disabilitato."));
    hostEnabled = {901, 5000};
    // The frame runs nothing here: the name goes to the history and the command prompt comes back empty.
    Type("cerchio⏎");
    EXPECT_EQ(Line(), "Comando: ");
    EXPECT_THAT(History(), testing::EndsWith("\nComando: cerchio"));
    Type("Rilievo⏎");
    EXPECT_EQ(Line(), "Comando: ");
    EXPECT_EQ(hostCommands, (std::vector<long>{901, 5000}));
    EXPECT_TRUE(Doc().isCurOpDefault()); // the host runs them, not the document
}

// An angle of twenty digits is one remainder away from its turn: the point is placed, the command goes on.
TEST_F(CommandDispatch, ATypedAngleOfTwentyDigitsIsPlaced)
{
    Type("_line⏎0,0⏎@5<12345678901234567890⏎");
    ASSERT_EQ(Entities().size(), 1u);
    const auto* line = dynamic_cast<const qor::CEntLine*>(Entities()[0]);
    ASSERT_TRUE(line);
    const PNT_3D end = line->GetEndPnt();
    EXPECT_NEAR(std::hypot(end.x, end.y), 5, 1e-9);
    EXPECT_EQ(Doc().GetActiveOperation()->GetNoOperation(), 2);
}

} // namespace

// A typed command that does its work at once (a preset view, a redraw) gives the command prompt back empty:
// the next command is typed on a clean line.
TEST_F(CommandDispatch, ACommandDoneAtOnceLeavesACleanLine)
{
    for (const char* typed : {"_3dswiso⏎", "_3dtop⏎", "_redraw⏎"}) {
        SCOPED_TRACE(typed);
        Type(typed);
        EXPECT_EQ(Line(), "Comando: ");
        EXPECT_TRUE(Doc().isCurOpDefault());
    }
    Type("_line⏎");
    EXPECT_EQ(Doc().GetActiveOperation()->GetNoOperation(), 2);
    EXPECT_THAT(History(), testing::HasSubstr("Comando: _3dswiso\nComando: _3dtop\nComando: _redraw\n"));
}
