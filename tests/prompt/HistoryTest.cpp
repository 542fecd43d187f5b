// What the history reads after the user answered, with the dynamic input off and on: each prompt once, with the
// answer it was given, in the same words whichever window took the answer.
#include "commands/create/COperationLine.h"
#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "support/Drafting.h"
#include "support/UcsCases.h"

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
        // The radius prompt may carry the radius of an earlier circle as its default: the line is the command
        // line's prompt, whichever window took the answer.
        {"a radius that ends the command at once",
         [&] {
             Type("_circle⏎5,5⏎");
             const std::string prompt = Line();
             EXPECT_THAT(prompt, testing::StartsWith("Specificare raggio del cerchio"));
             Type("3⏎");
             return "Specificare centro del cerchio o [3p/2p/No ucs 3p]: 5,5\n" + prompt + "3";
         },
         true},
        {"a radius with the last one as its default",
         [&] {
             Type("_circle⏎5,5⏎4⏎_circle⏎6,6⏎2⏎");
             return "Specificare centro del cerchio o [3p/2p/No ucs 3p]: 6,6\n"
                    "Specificare raggio del cerchio <4.000000> o [Diametro]: 2";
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

// A clicked point is written as the point itself, absolute in the current UCS, whatever the fields beside the
// cursor showed of it: relative to the last point, from the plane's origin before there is one, rounded, or as a
// length and an angle. The command line writes the prompt alone.
TEST_P(HistoryReads, AClickedPointIsWrittenAbsoluteInTheUcs)
{
    struct Setting
    {
        bool absolute;
        bool dimensions;
    };
    const bool din = GetParam();
    const std::vector<Setting> settings =
        din ? std::vector<Setting>{{true, true}, {false, true}, {true, false}, {false, false}}
            : std::vector<Setting>{{true, true}};
    const auto answered = [din](const char* prompt, const char* point) {
        return std::string(prompt) + ": " + (din ? point : "");
    };
    for (const qor::test::UcsCase& ucs : {qor::test::ucs::kMoved, qor::test::ucs::kMapMoved}) {
        const krt::geom::CRightRefSys frame = qor::test::UseUcs(Doc(), View(), ucs);
        const auto at = [&](double x, double y) { return frame.ToWorld({x, y, 0}); };
        for (const Setting s : settings) {
            SCOPED_TRACE(std::string(ucs.name) + (s.absolute ? " absolute" : " relative") +
                         (s.dimensions ? " with dimensions" : ""));
            CSystemVars::GetInstance().SetAbsoluteDynPnt(s.absolute);
            CSystemVars::GetInstance().SetEnableDynDim(s.dimensions);
            // A line to move, typed on the command line (an Enter in the fields would take the cursor's point).
            DynamicInput(false);
            Type("_line⏎0,0⏎5,0⏎⏎");
            DynamicInput(din);
            const std::size_t from = History().size();
            Type("_move⏎");
            Click(at(2.5, 0));
            Type("⏎");
            Click(at(6, 2));
            Click(at(8, 7));
            EXPECT_THAT(Since(from),
                        EndsWith(answered("Specificare punto base", "6.000000,2.000000,0.000000") + "\n" +
                                 answered("Specificare punto di spostamento", "8.000000,7.000000,0.000000")));
            Type("_line⏎");
            Click(at(1, 1));
            Click(at(4, 5));
            Esc();
            EXPECT_THAT(Since(from),
                        EndsWith(answered("Specificare primo punto", "1.000000,1.000000,0.000000") + "\n" +
                                 answered("Specificare punto successivo o [Annulla]", "4.000000,5.000000,0.000000") +
                                 "\nSpecificare punto successivo o [Annulla]: *Annulla*"));
        }
    }
}

// A command is written once as it starts, whichever way it came: typed by its name or by an alias (the alias, then
// the command it stands for, as the line shows it), or from a menu, a toolbar or the host's repetition, which all
// execute it by number.
TEST_P(HistoryReads, ACommandThatStartsIsWrittenOnce)
{
    Doc().SetAliasList({{"l", "_line"}, {"ll", "l"}});
    struct Case
    {
        const char* name;
        std::function<void()> start;
        const char* written;
    };
    const std::vector<Case> cases = {
        {"its name", [&] { Type("_line⏎"); }, "Comando: _line"},
        {"an alias", [&] { Type("l⏎"); }, "Comando: l\nComando: _line"},
        {"an alias in capitals", [&] { Type("L⏎"); }, "Comando: L\nComando: _line"},
        {"an alias of an alias", [&] { Type("ll⏎"); }, "Comando: ll\nComando: l\nComando: _line"},
        {"by number", [&] { Doc().execute(COperationLine::kNumber, 0, -1); }, "Comando: _line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Esc();
        Esc();
        const std::size_t from = History().size();
        c.start();
        ASSERT_FALSE(Doc().isCurOpDefault());
        EXPECT_EQ(Since(from), std::string("\n") + c.written);
        // The first answer follows the name, which is not written again.
        Type("1,1⏎");
        EXPECT_EQ(Since(from), std::string("\n") + c.written + "\nSpecificare primo punto: 1,1");
    }
}

INSTANTIATE_TEST_SUITE_P(DynamicInput, HistoryReads, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& on) { return on.param ? "On" : "Off"; });

} // namespace
