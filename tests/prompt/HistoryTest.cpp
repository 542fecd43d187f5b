// What the history reads after the user answered, with the dynamic input off and on: each prompt once, with the
// answer it was given, in the same words whichever window took the answer.
#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "support/Drafting.h"

#include <gmock/gmock.h>

#include <QtCore/QCoreApplication>

#include <functional>
#include <string>
#include <vector>

namespace {

using krt::geom::PNT_3D;
using testing::EndsWith;

class HistoryReads : public qor::test::Drafting, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        Drafting::SetUp();
        DynamicInput(GetParam());
    }
    static void DynamicInput(bool on)
    {
        CSystemVars::GetInstance().SetDynamicInput(on);
        QCoreApplication::processEvents();
    }
    std::string Since(std::size_t from) const { return History().substr(from); }
};

// An answer that ends the command is written once with its prompt; the prompt that the command set on its way
// out (the line command asks for a further point, then ends) was never answered and stays out.
TEST_P(HistoryReads, TheAnswerThatEndsACommandIsItsLastLine)
{
    struct Case
    {
        const char* name;
        // Answers, and gives the lines the history ends with.
        std::function<std::string()> answer;
        bool ended;
    };
    const std::vector<Case> cases = {
        {"Enter after two points",
         [&] {
             Type("_line⏎0,0⏎5,0⏎⏎");
             return "Specificare primo punto: 0,0\n"
                    "Specificare punto successivo o [Annulla]: 5,0\n"
                    "Specificare punto successivo o [Annulla]: ";
         },
         true},
        {"the right button after two points",
         [&] {
             Type("_line⏎0,0⏎5,0⏎");
             RightClick({9, 9, 0});
             return "Specificare punto successivo o [Annulla]: 5,0\n"
                    "Specificare punto successivo o [Annulla]: ";
         },
         true},
        {"Enter after three points",
         [&] {
             Type("_line⏎0,0⏎5,0⏎5,5⏎⏎");
             return "Specificare punto successivo o [Annulla]: 5,5\n"
                    "Specificare punto successivo o [Chiudi/Annulla]: ";
         },
         true},
        // The pick wrote its line; Enter ends the selection and the next prompt waits.
        {"Enter after a pick",
         [&] {
             Type("_move⏎");
             Click({2.5, 0, 0});
             Type("⏎");
             return "Comando: _move\n"
                    "Selezionare oggetti:  trovato(i) 1";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Esc();
        const std::size_t from = History().size();
        const std::string tail = c.answer();
        EXPECT_THAT(Since(from), EndsWith(tail));
        EXPECT_EQ(Doc().isCurOpDefault(), c.ended) << Since(from);
        if (c.ended) {
            EXPECT_EQ(Line(), "Comando: ");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DynamicInput, HistoryReads, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& on) { return on.param ? "On" : "Off"; });

} // namespace
