// The dynamic input beside the cursor, driven with real keys through a real view: what it sends is what the
// command line would have held.
#include "core/CQUOR.h"
#include "core/CQUORMetaClass.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentApi.h"
#include "core/api/ViewApi.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/window/GFocus.h"
#include "platform/window/GInput.h"
#include "platform/window/GWnd.h"
#include "prompt/cmdline/CDlgPrompt.h"
#include "prompt/cmdline/CEditCommand.h"
#include "prompt/dyninput/CDynDlg.h"
#include "prompt/dyninput/CDynInput.h"
#include "prompt/dyninput/CDynWindowSet.h"
#include "prompt/protocol/CPromptInterface.h"
#include "prompt/protocol/CPromptState.h"
#include "support/Drafting.h"
#include "support/Matchers.h"
#include "view/CQUORView.h"
#include "view/marks/IMarkDrawer.h"

#include <gmock/gmock.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QTextCursor>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QWidget>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using krt::geom::PNT_3D;
using qor::test::IsLine;
using testing::ElementsAre;
using testing::HasSubstr;

class DynInput : public qor::test::Drafting
{
protected:
    void SetUp() override
    {
        Drafting::SetUp();
        CSystemVars::GetInstance().SetDynamicInput(true);
        QCoreApplication::processEvents();
    }
    static CDynInput& Dyn() { return *CDynInput::GetInstance(); }
    static CDynWindowSet& Set() { return Dyn().Windows(); }
    CPromptState& State() const { return Doc().GetDlgPromptState(); }

    // The user clicks into the command line, after its text: the focus given for the click, as Qt gives it, then
    // the press and the release on the edit. The press is what marks the keyboard as the user's: the focus alone
    // tells the edit nothing while the frame is not the active window, as it may not be on a display shared with
    // other clients.
    void ClickIntoCommandLine() const
    {
        QPlainTextEdit& edit = CommandLine().GetCommandEdit()->Field();
        QTextCursor end = edit.textCursor();
        end.movePosition(QTextCursor::End);
        const QPoint at = edit.cursorRect(end).center() * edit.devicePixelRatioF();
        edit.setFocus(Qt::MouseFocusReason);
        krt::GInput::Click(*edit.viewport(), at);
        QCoreApplication::processEvents();
    }
};

TEST_F(DynInput, TakesOverOnceArrangedAndTheHostMayWithdrawIt)
{
    ASSERT_NE(CDynInput::GetInstance(), nullptr);
    EXPECT_TRUE(Dyn().IsDynInputActive(false));
    EXPECT_EQ(CPromptInterface::GetInstance().GetActivePrompt(), &Dyn());
    Type("_line⏎");
    EXPECT_EQ(Set().mode, DynMode::FirstPoint);
    EXPECT_TRUE(Set().PointLabel().IsVisible());
    EXPECT_EQ(Set().PointLabel().GetText().str(), "Specificare primo punto: ");
    EXPECT_TRUE(Set().FirstEdit().IsVisible());
    EXPECT_TRUE(Set().SecondEdit().IsVisible());
    Esc();
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_EQ(Set().mode, DynMode::Command);
    // Withdrawn by the host, every hook is inert and the command line answers, whatever the settings say.
    EnableDynamicInput(false);
    EXPECT_FALSE(Dyn().IsDynInputActive(false));
    EXPECT_TRUE(Dyn().AcceptsMouseMove());
    EXPECT_NE(CPromptInterface::GetInstance().GetActivePrompt(), &Dyn());
    EnableDynamicInput(true);
    EXPECT_TRUE(Dyn().IsDynInputActive(false));
}

// A pick answers a selection prompt; Enter then ends the selection, as on the command line.
TEST_F(DynInput, EnterAfterAPickEndsTheSelection)
{
    Type("_line⏎1,1⏎11,1⏎⏎");
    ASSERT_EQ(Entities().size(), 1u);
    Type("_erase⏎");
    MoveTo({5, 3, 0});
    Click({6, 1, 0});
    Type("⏎");
    EXPECT_TRUE(Entities().empty()) << History();
    EXPECT_TRUE(Doc().isCurOpDefault());
}

// An empty Enter at the command prompt goes to the host, as on the command line; Esc there cancels.
TEST_F(DynInput, EmptyEnterAtTheCommandPromptIsTheHosts)
{
    Type("_line⏎⎋");
    ASSERT_TRUE(Doc().isCurOpDefault());
    const int before = Sink().rightButtons;
    Type("⏎");
    EXPECT_EQ(Sink().rightButtons, before + 1);
    EXPECT_THAT(History(), testing::Not(testing::EndsWith("Comando: *Annulla*")));
    Type("⎋");
    EXPECT_THAT(History(), testing::EndsWith("*Annulla*"));
}

// Keys typed before the mouse ever entered the view place the windows over the view, not at the screen's corner.
TEST_F(DynInput, WindowsStartOverTheViewBeforeTheMouseCame)
{
    Type("_line⏎");
    ASSERT_TRUE(Set().PointLabel().IsVisible());
    const QRect view(View().mapToGlobal(QPoint(0, 0)), View().size());
    EXPECT_TRUE(view.contains(Set().PointLabel().Left(), Set().PointLabel().Top()))
        << Set().PointLabel().Left() << "," << Set().PointLabel().Top() << " outside the view";
}

// A length, Tab, an angle: the answer is the point the command line would have been given, and the history
// shows it so.
TEST_F(DynInput, LengthAndAngleAnswerAsTheCommandLine)
{
    struct Case
    {
        bool absolute;
        PNT_3D end;
    };
    for (const Case& c : {Case{false, {13.535534, 23.535534, 0}}, Case{true, {3.535534, 3.535534, 0}}}) {
        SCOPED_TRACE(c.absolute);
        CSystemVars::GetInstance().SetAbsoluteDynPnt(c.absolute);
        Type("_line⏎10,20⏎");
        MoveTo({15, 15, 0});
        EXPECT_EQ(Set().mode, DynMode::NextPoint);
        Type("5\t50⏎");
        ASSERT_FALSE(Entities().empty());
        EXPECT_THAT(Entities().back(), IsLine(PNT_3D{10, 20, 0}, c.end));
        Esc();
    }
    EXPECT_THAT(History(), HasSubstr("Specificare punto successivo o [Annulla]: 13.535534,23.535534,0.000000\n"));
}

// Enter with nothing typed, while the length and angle fields would only give the last point again (they still
// hold their starting zeros, or the cursor stands on that point), answers nothing, as an empty command line does:
// the line ends without a segment of no length. Once the cursor is elsewhere, Enter takes the cursor.
TEST_F(DynInput, EnterWithoutAValueGivesNoSegmentOfNoLength)
{
    Type("_line⏎10,20⏎");
    ASSERT_EQ(Set().focused, &Set().LengthEdit());
    Type("⏎");
    EXPECT_TRUE(Doc().isCurOpDefault());
    Type("_line⏎");
    Click({10, 20, 0});
    Type("⏎");
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_THAT(Entities(), testing::IsEmpty());
    Type("_line⏎10,20⏎");
    MoveTo({13, 24, 0});
    Type("⏎");
    // The fields show three decimals, and that is what is sent.
    ASSERT_EQ(Entities().size(), 1u);
    const auto* line = dynamic_cast<const qor::CEntLine*>(Entities().front());
    ASSERT_NE(line, nullptr);
    EXPECT_LT(line->GetStartPnt().dist(PNT_3D{10, 20, 0}), 1e-9);
    EXPECT_LT(line->GetEndPnt().dist(PNT_3D{13, 24, 0}), 1e-3);
}

// Coordinates typed into the first and the second field are a point, as on the command line, though the first
// alone would choose a keyword ("3" is "3p").
TEST_F(DynInput, CoordinatesAreNoKeyword)
{
    Type("_circle⏎3\t4⏎");
    EXPECT_THAT(History(), testing::EndsWith("Specificare centro del cerchio o [3p/2p/No ucs 3p]: 3,4"));
    EXPECT_THAT(Set().PointLabel().GetText().str(), testing::Not(HasSubstr("primo punto sul cerchio")));
    // The radius ends the command; its line is kept like the others.
    Type("2⏎");
    ASSERT_EQ(Entities().size(), 1u);
    EXPECT_THAT(History(), testing::EndsWith("3,4\nSpecificare raggio del cerchio o [Diametro]: 2"));
}

// A click at a point prompt answers with the clicked point: the history gets it once, though the command has taken
// the point (it is already its last one, or the command is over) before the line is written. At a number prompt
// the command measures the clicked point itself: the line holds the number it took, as it would have been typed,
// not the field's (a radius, a diameter, an angle, a scale factor, a fillet's distance or radius, a parallel's
// signed distance, a width); a command that tells none leaves the prompt alone, with no number the click did not
// give.
TEST_F(DynInput, AClickWritesTheClickedPoint)
{
    struct Case
    {
        const char* name;
        std::function<void()> answer;
        const char* prompt;
        std::vector<double> value;
    };
    const std::vector<Case> cases = {
        {"a radius that ends the command",
         [&] {
             Type("_circle⏎");
             Click({10, 10, 0});
             MoveTo({13, 14, 0});
             Click({13, 14, 0});
         },
         "Specificare raggio del cerchio", // with an earlier circle's radius as its default, or without
         {5}},
        {"a diameter, the whole distance from the centre",
         [&] {
             Type("_circle⏎");
             Click({20, 20, 0});
             Type("d⏎");
             MoveTo({26, 28, 0});
             Click({26, 28, 0});
         },
         "Specificare diametro del cerchio",
         {10}},
        {"a first point",
         [&] {
             Type("_line⏎");
             Click({1, 1, 0});
         },
         "Specificare primo punto",
         {1, 1, 0}},
        {"a further point, measured from the point before the click",
         [&] {
             MoveTo({4, 5, 0});
             Click({4, 5, 0});
             Esc();
         },
         "Specificare punto successivo o [Annulla]",
         {4, 5, 0}},
        {"a base point after a selection",
         [&] {
             Type("_rotate⏎");
             Click({2.5, 3, 0});
             Type("⏎");
             Click({6, 2, 0});
         },
         "Specificare punto base",
         {6, 2, 0}},
        {"an angle, measured from the base point",
         [&] {
             MoveTo({6, 5, 0});
             Click({6, 5, 0});
         },
         "Specificare angolo di rotazione",
         {300}}, // a quarter turn counterclockwise, in the drawing's clockwise gradians
        {"a scale factor, the distance from the base point",
         [&] {
             Type("_line⏎40,0⏎50,0⏎⏎_scale⏎");
             Click({45, 0, 0});
             Type("⏎");
             Click({40, 0, 0});
             MoveTo({43, 4, 0});
             Click({43, 4, 0});
         },
         "Specificare fattore di scala",
         {5}},
        {"a fillet's distance, from where the lines meet",
         [&] {
             Type("_line⏎100,0⏎110,0⏎⏎_line⏎100,0⏎100,10⏎⏎_fillet⏎");
             Click({105, 0, 0});
             Click({100, 5, 0});
             MoveTo({100, 3, 0});
             Click({100, 3, 0});
         },
         "Specificare distanza dal punto di intersezione",
         {3}},
        {"a fillet's radius",
         [&] {
             Type("_line⏎120,0⏎130,0⏎⏎_line⏎120,0⏎120,10⏎⏎_fillet⏎");
             Click({125, 0, 0});
             Click({120, 5, 0});
             Type("r⏎");
             MoveTo({122, 0, 0});
             Click({122, 0, 0});
         },
         "Specificare raggio del raccordo",
         {2}},
        {"a parallel's distance, negative to the left as typed",
         [&] {
             Type("_paralline⏎");
             Click({60, 20, 0});
             Click({70, 20, 0});
             Type("d⏎");
             MoveTo({65, 23, 0});
             Click({65, 23, 0});
             Esc();
         },
         "Specificare la distanza",
         {-3}},
        {"a polyline's half width, from the last vertex",
         [&] {
             Type("_pline⏎");
             Click({80, 40, 0});
             Type("m⏎");
             MoveTo({83, 44, 0});
             Click({83, 44, 0});
         },
         "Specificare mezza-larghezza iniziale",
         {5}},
        {"its end half width, a half width still",
         [&] {
             MoveTo({86, 48, 0});
             Click({86, 48, 0});
             Esc();
         },
         "Specificare mezza-larghezza finale",
         {10}},
        {"a 3D polyline's width, from the last point",
         [&] {
             Type("_3dpoly⏎");
             Click({90, 60, 0});
             Click({95, 60, 0});
             Type("l⏎");
             MoveTo({98, 64, 0});
             Click({98, 64, 0});
             Esc();
         },
         "Specificare larghezza globale",
         {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.answer();
        // The prompt's lines, Esc's "*Annulla*" line apart.
        std::vector<std::string> lines;
        std::istringstream history(History());
        for (std::string line; std::getline(history, line);)
            if (line.starts_with(c.prompt) && !line.ends_with("*Annulla*"))
                lines.push_back(line);
        ASSERT_EQ(lines.size(), 1u) << History();
        std::istringstream answer(lines.front().substr(lines.front().rfind(": ") + 2));
        std::vector<double> value;
        for (std::string part; std::getline(answer, part, ',');)
            value.push_back(std::stod(part));
        ASSERT_EQ(value.size(), c.value.size()) << lines.front();
        for (std::size_t i = 0; i < value.size(); ++i)
            EXPECT_NEAR(value[i], c.value[i], 1e-3) << lines.front();
    }
    // The two circles, the line, the scaled line, the four filleted lines and their arcs, the 3D polyline; the
    // commands took the numbers written: the line is five times as long, the arcs have the radii of the clicks.
    EXPECT_EQ(Entities().size(), 11u);
    std::vector<double> radii;
    for (const qor::CEnt* ent : Entities())
        if (const auto* arc = dynamic_cast<const qor::CEntArc*>(ent))
            radii.push_back(arc->GetRadius());
    EXPECT_THAT(radii, ElementsAre(testing::DoubleNear(3, 1e-9), testing::DoubleNear(2, 1e-9)));
    EXPECT_THAT(Entities(), testing::Contains(IsLine(PNT_3D{40, 0, 0}, PNT_3D{90, 0, 0})));
    EXPECT_TRUE(Doc().isCurOpDefault());
}

// The right button ends the line without an answer: the fields only followed the cursor, so the history gets the
// prompts alone, as the command line writes them, and no point that was never given.
TEST_F(DynInput, TheRightButtonAnswersNothing)
{
    Type("_line⏎");
    Click({1, 1, 0});
    MoveTo({4, 5, 0});
    RightClick({4, 5, 0});
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_TRUE(Entities().empty());
    std::istringstream history(History());
    for (std::string line; std::getline(history, line);) {
        if (line.starts_with("Specificare punto successivo")) {
            EXPECT_TRUE(line.ends_with(": ")) << line;
        }
    }
}

// Esc cancels the line as the command line does: the history gets the prompt with what the user typed or locked,
// not the coordinates that the fields only showed of the cursor.
TEST_F(DynInput, EscWritesThePromptAndWhatWasGiven)
{
    const std::string prompt = "Specificare punto successivo o [Annulla]: ";
    struct Case
    {
        const char* keys; // after "_line⏎1,1⏎" and a move of the mouse
        bool given;       // something stands between the prompt and "*Annulla*"
    };
    for (const Case& c : {Case{"⎋", false}, Case{"5\t⎋", true}, Case{"5\t9⎋", true}}) {
        SCOPED_TRACE(c.keys);
        Type("_line⏎1,1⏎");
        MoveTo({4, 3, 0});
        Type(c.keys);
        EXPECT_TRUE(Doc().isCurOpDefault());
        const std::string history = History();
        const std::string last = history.substr(history.rfind('\n') + 1);
        ASSERT_TRUE(last.starts_with(prompt) && last.ends_with("*Annulla*")) << history;
        EXPECT_EQ(last.size() > prompt.size() + std::strlen("*Annulla*"), c.given) << last;
    }
}

// A number prompt's field holds the prompt's default number, whatever the cursor does: after a base point an
// angle is no distance from it. A number typed in an earlier command is no default of a later one: its field
// would show it and an empty answer take it.
TEST_F(DynInput, ANumberFieldHoldsItsOwnDefault)
{
    Type("_line⏎1,1⏎4,5⏎⎋");
    Type("_circle⏎10,10⏎5⏎");
    ASSERT_EQ(Entities().size(), 2u);
    Type("_rotate⏎");
    Click({2.5, 3, 0});
    Type("⏎");
    Click({6, 2, 0});
    ASSERT_THAT(Set().PointLabel().GetText().str(), HasSubstr("Specificare angolo di rotazione"));
    ASSERT_TRUE(Set().FirstEdit().IsVisible());
    for (const PNT_3D& at : {PNT_3D{6, 2, 0}, PNT_3D{9, 6, 0}, PNT_3D{6, 5, 0}}) {
        MoveTo(at);
        EXPECT_EQ(Set().FirstEdit().GetText().str(), "0.000") << at.x << "," << at.y;
    }
}

// A host command that starts a command gives the dynamic input the command line's whole prompt line: the label
// shows the prompt as for any prompt with keywords, and the answer puts the keywords back where the command line
// has them.
TEST_F(DynInput, APromptLineFromTheHostKeepsItsKeywordsInTheAnswer)
{
    Type("_circle⏎");
    krt::String line("Specificare centro del cerchio o [3p/2p/No ucs 3p]: ");
    std::uint32_t length = 0;
    Dyn().SetEditText(line, length);
    EXPECT_EQ(Set().PointLabel().GetText().str(), "Specificare centro del cerchio o: ");
    Click({10, 10, 0});
    EXPECT_THAT(History(), testing::EndsWith(
                               "\nSpecificare centro del cerchio o [3p/2p/No ucs 3p]: 10.000000,10.000000,0.000000"));
}

// The fields and labels stand beside the cursor and, as it moves, under it: the mouse goes through them to the
// view, so that a click there is a point. The option list keeps the mouse (a click on it keeps the choice).
TEST_F(DynInput, TheMouseGoesThroughTheFieldsToTheView)
{
    // The widget that the window's middle falls on in the main window, as the window system hands it the mouse.
    const auto under = [&](const CDynDlgBase& window) {
        const QWidget* main = View().window();
        return main->childAt(
            main->mapFromGlobal(QPoint(window.Left() + window.Width() / 2, window.Top() + window.Height() / 2)));
    };
    Type("_line⏎1,1⏎");
    MoveTo({6, 4, 0});
    const std::vector<const CDynDlgBase*> beside{&Set().LengthEdit(), &Set().AngleEdit(), &Set().PointLabel()};
    for (const CDynDlgBase* window : beside) {
        ASSERT_TRUE(window->IsVisible());
        const QWidget* widget = under(*window);
        EXPECT_TRUE(widget == &View() || View().isAncestorOf(widget))
            << (widget ? widget->metaObject()->className() : "none");
    }
    Type("↓");
    ASSERT_TRUE(Set().OptionList().IsVisible());
    const QWidget* list = under(Set().OptionList());
    EXPECT_FALSE(list == &View() || View().isAncestorOf(list));
}

// A value typed while the field has the keyboard freezes the cursor until Tab takes it.
TEST_F(DynInput, TypingFreezesTheCursor)
{
    Type("_line⏎");
    EXPECT_TRUE(Dyn().AcceptsMouseMove());
    Type("4");
    EXPECT_FALSE(Dyn().AcceptsMouseMove());
    EXPECT_EQ(Set().FirstEdit().GetText().str(), "4");
    Type("\t");
    EXPECT_TRUE(Dyn().AcceptsMouseMove());
    EXPECT_TRUE(Set().FirstEdit().IsLocked());
    EXPECT_EQ(Set().focused, &Set().SecondEdit());
}

// The windows of a command go inside the key handler of the field that ends it; the keys typed right after reach
// the next field, none lost, none twice.
TEST_F(DynInput, FieldsGoInsideTheirOwnKeysWithoutLosingOne)
{
    Type("_line⏎1,1⏎3");
    ASSERT_EQ(Set().mode, DynMode::NextPoint);
    ASSERT_EQ(Set().LengthEdit().GetText().str(), "3");
    Type("⎋_circle");
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_EQ(Set().mode, DynMode::Command);
    EXPECT_EQ(Set().CommandEdit().GetText().str(), "_circle");
    EXPECT_TRUE(Set().CommandEdit().IsVisible());
}

// A locked x is the input plane's x: in a UCS turned by 90° it holds the world's y.
TEST_F(DynInput, LockedCoordinateIsThePlanes)
{
    SetCurUcs(Doc(), PNT_3D{0, 0, 0}, krt::geom::VECTOR_3D{0, 1, 0}, krt::geom::VECTOR_3D{-1, 0, 0});
    Type("_line⏎4\t");
    ASSERT_TRUE(Set().FirstEdit().IsLocked());
    PNT_3D cursor{1, 1, 0};
    Dyn().TrackPoint(cursor);
    EXPECT_NEAR(cursor.x, 1, 1e-9);
    EXPECT_NEAR(cursor.y, 4, 1e-9);
    EXPECT_NEAR(cursor.z, 0, 1e-9);
}

// A locked coordinate that is a number in the input plane but beyond the numbers in the world (the UCS's origin
// adds to it) gives a click no point: the command still asks for its first one, and nothing is drawn.
TEST_F(DynInput, LockedValuesBeyondTheNumbersGiveAClickNoPoint)
{
    SetCurUcs(Doc(), PNT_3D{std::numeric_limits<double>::max(), 0, 0}, krt::geom::VECTOR_3D{1, 0, 0},
              krt::geom::VECTOR_3D{0, 1, 0});
    Type("_line⏎1" + std::string(300, '0') + "\t"); // 1e300, in digits as the field takes them
    ASSERT_TRUE(Set().FirstEdit().IsLocked());
    const std::string asked = Line();
    Click({10, 10, 0});
    EXPECT_EQ(Line(), asked);
    Esc();
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(History().find("nan"), std::string::npos) << History();
    EXPECT_EQ(History().find("inf"), std::string::npos) << History();
}

// "#" marks a polar entry absolute for what is shown and for what is sent alike, also with relative entry set.
TEST_F(DynInput, AbsolutePolarEntryIsSentFromTheOrigin)
{
    CSystemVars::GetInstance().SetAbsoluteDynPnt(false);
    Type("_line⏎10,20⏎");
    ASSERT_EQ(Set().focused, &Set().LengthEdit());
    Type("#5<");
    ASSERT_TRUE(Set().SecondEdit().IsAngleForm());
    // The locked length counts from the origin too: straight up from the last point, 5 from the origin.
    PNT_3D cursor{10, 30, 0};
    Dyn().TrackPoint(cursor);
    EXPECT_NEAR(cursor.x, 0, 1e-9);
    EXPECT_NEAR(cursor.y, 5, 1e-9);
    Set().ThirdEdit().SetText("0");
    Type("100⏎");
    ASSERT_FALSE(Entities().empty());
    EXPECT_THAT(Entities().back(), IsLine(PNT_3D{10, 20, 0}, PNT_3D{5, 0, 0}));
}

// The length and angle fields sit by points of their dimensions that lie on the view; when none does (the last
// point a million units off a view a millimetre wide, the cursor beyond the view's edge) they wait at the edge
// of the view nearest their dimension, not at the end of the screen's coordinates.
TEST_F(DynInput, FieldsOfADimensionFarOffTheViewStayByTheView)
{
    Type("_line⏎0,0⏎");
    SetViewWindowRect(View(), krt::geom::RECT_2D(1e6, 1e6, 1e6 + 0.001, 1e6 + 0.00075));
    for (const QPoint pixel : {QPoint(-30000, 5), QPoint(200, 30000)}) {
        SCOPED_TRACE(pixel.x());
        for (int i = 0; i < 2; ++i)
            MoveToPixel(pixel + QPoint(i, i));
        ASSERT_TRUE(Set().AngleEdit().IsVisible());
        const QRect view(View().mapToGlobal(QPoint(0, 0)), View().size());
        const QRect near = view.adjusted(-1000, -1000, 1000, 1000);
        for (const CDynDlgEditDouble* field : {&Set().LengthEdit(), &Set().AngleEdit()})
            EXPECT_TRUE(near.contains(field->Left(), field->Top())) << field->Left() << "," << field->Top();
    }
}

// The default entry of the list answers with nothing, so that the default is taken; keywords answer with their
// text after the command line's form of the prompt.
TEST_F(DynInput, OptionListAnswers)
{
    Type("_line⏎");
    CPromptState& s = State();
    s.actions = {{1, "Specificare punto <1.000000 2.000000 0.000000>"}, {102, "Annulla"}, {4, "Chiudi"}};
    s.newState = true;
    Set().ShowOptions(false, false);
    ASSERT_EQ(Set().OptionList().Entries().size(), 3u);
    EXPECT_EQ(Set().OptionList().Entries()[0].data, -1);
    EXPECT_EQ(Set().PointLabel().GetText().str(), "Specificare punto o: ");
    // Down opens the list without a choice, Down again takes the first entry, Up from it closes the list.
    EXPECT_TRUE(Set().StepOption(1));
    EXPECT_TRUE(Set().OptionList().IsVisible());
    EXPECT_EQ(Set().OptionList().GetSelectedIndex(), -1);
    Set().StepOption(1);
    EXPECT_EQ(Set().OptionList().GetSelectedIndex(), 0);
    Set().FirstEdit().SetText({});
    krt::String line;
    EXPECT_TRUE(Set().ComposeDynInputText(line));
    // The prompt's own default stands where the command line has it, before its keywords.
    std::vector<TAction> actions = s.actions;
    EXPECT_EQ(line, CPrompt::ComposePromptLine(actions, s.countRange, s.defaultOption));
    EXPECT_EQ(line.str(), "Specificare punto <1.000000 2.000000 0.000000> o [Annulla/Chiudi]: ");
    Set().StepOption(1);
    line = {};
    Set().ComposeDynInputText(line);
    EXPECT_EQ(line.str(), "Specificare punto <1.000000 2.000000 0.000000> o [Annulla/Chiudi]: Annulla");
    // A typed abbreviation that covers a keyword's capitals chooses it.
    Set().FirstEdit().SetText("ch");
    line = {};
    Set().ComposeDynInputText(line);
    EXPECT_THAT(line.str(), testing::EndsWith(": Chiudi"));
    Set().StepOption(-1);
    Set().StepOption(-1);
    Set().StepOption(-1);
    EXPECT_EQ(Set().OptionList().GetSelectedIndex(), -1);
    EXPECT_FALSE(Set().OptionList().IsVisible());
}

// The history goes to the command line's window as it is at each line: with the pane gone, the lines that a
// command writes reach no freed window, and the dynamic input answers alone.
TEST_F(DynInput, HistoryWindowIsFetchedAtEachLine)
{
    CCoolDialogBarCommands::Destroy();
    Type("_line⏎1,1⏎2,2⏎⎋");
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D{1, 1, 0}, PNT_3D{2, 2, 0})));
}

// The dotted dimension of the length (a line and its two extension lines) and of the angle (an arc and the line
// along the x axis) join the preview; with the cursor on the last point there is nothing to dimension.
TEST_F(DynInput, DimensionPreview)
{
    Type("_line⏎1,1⏎");
    MoveTo({6, 4, 0});
    ASSERT_TRUE(Set().LengthEdit().IsVisible());
    const krt::Ref<COperationSkeletonMark> mark = COperationSkeletonMark::Create(7);
    Dyn().AddSkeletonItems(*mark);
    EXPECT_EQ(mark->GetSubEntities().size(), 5u);
    MoveTo({1, 1, 0});
    const krt::Ref<COperationSkeletonMark> none = COperationSkeletonMark::Create(7);
    Dyn().AddSkeletonItems(*none);
    EXPECT_FALSE(none->HasElements());
}

// Switched off in the middle of a command, the dynamic input takes its dotted dimensions out of the preview on the
// screen at once, not at the next mouse move; switched on again, they come back.
TEST_F(DynInput, SwitchingOffMidCommandTakesTheDimensionsOutOfThePreview)
{
    const auto shown = [this] {
        std::size_t items = 0;
        const IMarkDrawer& marks = View().GetMarkDrawer();
        for (std::size_t i = 0; i < marks.GetNoMarks(); ++i)
            if (const auto* preview = dynamic_cast<const COperationSkeletonMark*>(marks.GetMark(i).mark.get()))
                items += preview->GetSubEntities().size();
        return items;
    };
    Type("_line⏎1,1⏎");
    MoveTo({6, 4, 0});
    const std::size_t withDimensions = shown();
    ASSERT_GT(withDimensions, 5u);
    // The keys are the view's, as the host's switch finds them.
    View().SetKeyboardFocus();
    QCoreApplication::processEvents();
    CSystemVars::GetInstance().SetDynamicInput(false);
    EXPECT_EQ(shown(), withDimensions - 5);
    CSystemVars::GetInstance().SetDynamicInput(true);
    EXPECT_EQ(shown(), withDimensions);
    Esc();
}

// The point command asks every point afresh: after a point it keeps the coordinate fields, with no length or
// angle measured from the point before.
TEST_F(DynInput, ThePointCommandKeepsItsFirstInputFields)
{
    Type("_point⏎1,1⏎");
    ASSERT_EQ(Entities().size(), 1u);
    MoveTo({6, 4, 0});
    EXPECT_EQ(Set().mode, DynMode::FirstPoint);
    EXPECT_TRUE(Set().FirstEdit().IsVisible());
    EXPECT_FALSE(Set().LengthEdit().IsVisible());
    EXPECT_FALSE(Set().AngleEdit().IsVisible());
    Esc();
}

// A command that is not found is told beside the cursor; the next key takes the message away.
TEST_F(DynInput, UnknownCommandMessage)
{
    Type("_nessuno⏎");
    EXPECT_TRUE(Set().CommandLabel().IsVisible());
    EXPECT_TRUE(Set().CommandLabel().IsMessageIconShown());
    EXPECT_THAT(Set().CommandLabel().GetText().str(), HasSubstr("_nessuno"));
    EXPECT_FALSE(Set().CommandEdit().IsVisible());
    Type("_l");
    EXPECT_FALSE(Set().CommandLabel().IsVisible());
    EXPECT_TRUE(Set().CommandEdit().IsVisible());
    EXPECT_EQ(Set().CommandEdit().GetText().str(), "_l");
}

// The host's first start has the dynamic input on before any document exists. The command line shows its prompt
// all the same, a typed command goes once into the history, after the prompt, and so it stays when the status
// bar switches the dynamic input off and on.
class DynInputAtStart : public DynInput
{
protected:
    DynInputAtStart() { dynamicInputAtStart = true; }
};

TEST_F(DynInputAtStart, TheCommandLineKeepsItsPromptThroughTheSwitch)
{
    const auto typedOnce = [&](const std::string& name) {
        const std::string history = History();
        EXPECT_THAT(history, HasSubstr("Comando: " + name));
        std::size_t lines = 0;
        for (std::size_t n = history.find(name); n != std::string::npos; n = history.find(name, n + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << history;
    };
    ASSERT_TRUE(CSystemVars::GetInstance().HasDynamicInput());
    EXPECT_EQ(Line(), "Comando: ");
    Type("_line⏎");
    EXPECT_EQ(Set().mode, DynMode::FirstPoint);
    typedOnce("_line");
    Esc();
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_EQ(Line(), "Comando: ");

    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        CSystemVars::GetInstance().SetDynamicInput(on);
        QCoreApplication::processEvents();
        EXPECT_EQ(Line(), "Comando: ");
        const std::string name = on ? "_circle" : "_arc";
        Type(name + "⏎");
        EXPECT_FALSE(Doc().isCurOpDefault());
        typedOnce(name);
        Esc();
        EXPECT_TRUE(Doc().isCurOpDefault());
        EXPECT_EQ(Line(), "Comando: ");
    }
}

// The registry tells its listeners in no order of theirs: whichever of the two prompts shows a new document first
// builds its idle state, and the command line shows "Comando: " either way.
TEST_F(DynInputAtStart, ANewDocumentShowsTheCommandPromptWhicheverPromptIsToldFirst)
{
    for (const bool dynamicInputFirst : {true, false}) {
        SCOPED_TRACE(dynamicInputFirst);
        const std::unique_ptr<CQUOR> other(CreateQUOR(&Transactions(), &Sink(), nullptr, nullptr, nullptr, false));
        std::vector<INotifierCadChange*> prompts{&Dyn(), &CommandLine()};
        if (!dynamicInputFirst)
            std::swap(prompts[0], prompts[1]);
        const auto tell = [&](CQUOR& doc, bool active, bool closing) {
            for (INotifierCadChange* prompt : prompts)
                prompt->OnCurrentCadChange(&doc, active, closing);
        };
        tell(*other, true, false);
        EXPECT_EQ(Line(), "Comando: ");
        const CPromptState& state = other->GetDlgPromptState();
        EXPECT_EQ(state.lineText.str(), "Comando: ");
        EXPECT_EQ(state.promptLength, 9u);
        tell(*other, false, true);
        tell(Doc(), true, false);
        EXPECT_EQ(Line(), "Comando: ");
    }
}

// With the dynamic input on, what the user types into the command line (clicked into it) stays there and is read
// as the command line reads it: absolute, whatever the fields beside the cursor would have made of it.
TEST_F(DynInputAtStart, TextTypedIntoTheCommandLineIsTheCommandLines)
{
    Type("_line⏎");
    Click({1, 1, 0});
    MoveTo({3, 2, 0});
    // The user clicks into the command line: it takes the keyboard.
    ClickIntoCommandLine();
    ASSERT_EQ(krt::GFocus::Current(), &CommandLine().GetCommandEdit()->Field());
    Type("5,4");
    EXPECT_EQ(Line(), "Specificare punto successivo o [Annulla]: 5,4");
    Type("⏎");
    EXPECT_THAT(History(), HasSubstr("Specificare punto successivo o [Annulla]: 5,4"));
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D{1, 1, 0}, PNT_3D{5, 4, 0}))) << History();
    // The next prompt leaves the keyboard where the user put it.
    Type("9,8");
    EXPECT_EQ(Line(), "Specificare punto successivo o [Annulla]: 9,8");
    Type("⏎");
    Esc();
    EXPECT_THAT(Entities(),
                ElementsAre(IsLine(PNT_3D{1, 1, 0}, PNT_3D{5, 4, 0}), IsLine(PNT_3D{5, 4, 0}, PNT_3D{9, 8, 0})))
        << History();
}

// A command that does its work at once (a view command) gives the command prompt back, typed beside the cursor
// or into the command line, with the dynamic input on or off; its name stays in the history.
TEST_F(DynInputAtStart, ACommandThatEndsAtOnceLeavesTheCommandPrompt)
{
    for (const bool on : {true, false}) {
        CSystemVars::GetInstance().SetDynamicInput(on);
        QCoreApplication::processEvents();
        for (const bool intoCommandLine : {false, true}) {
            SCOPED_TRACE(testing::Message() << "dynamic input " << on << ", command line " << intoCommandLine);
            if (intoCommandLine)
                ClickIntoCommandLine();
            else
                View().SetKeyboardFocus();
            const std::size_t before = History().size();
            Type("_3dswiso⏎");
            EXPECT_TRUE(Doc().isCurOpDefault());
            EXPECT_EQ(Line(), "Comando: ");
            EXPECT_THAT(History().substr(before), HasSubstr("Comando: _3dswiso"));
        }
    }
}

// The host lays its frame out after the view took the keyboard: the windows start over the view as it stands
// when they show, never where it was.
TEST_F(DynInputAtStart, WindowsStartOverTheViewAsItIsLaidOut)
{
    View().setGeometry(0, 200, kViewWidth, kViewHeight - 200);
    QCoreApplication::processEvents();
    Type("_line⏎");
    ASSERT_TRUE(Set().PointLabel().IsVisible());
    const QRect view(View().mapToGlobal(QPoint(0, 0)), View().size());
    EXPECT_TRUE(view.contains(Set().PointLabel().Left(), Set().PointLabel().Top()))
        << Set().PointLabel().Left() << "," << Set().PointLabel().Top() << " outside the view";
}

// Switched in the middle of a command, each prompt takes over the state as it stands: the command line drops
// what was left typed on it, the dynamic input's keywords close their bracket once, and the command line takes
// the next answer after a refusal beside the cursor.
TEST_F(DynInput, SwitchingInTheMiddleOfACommand)
{
    const std::string prompt = "Specificare punto successivo o [Annulla]: ";
    const auto dynamicInput = [](bool on) {
        CSystemVars::GetInstance().SetDynamicInput(on);
        QCoreApplication::processEvents();
    };
    dynamicInput(false);
    Type("_line⏎1,1⏎2,");
    ASSERT_EQ(Line(), prompt + "2,");
    dynamicInput(true);
    EXPECT_EQ(Line(), prompt);
    Type("abc⏎");
    EXPECT_THAT(History(), HasSubstr(prompt + "abc"));
    EXPECT_THAT(History(), testing::Not(HasSubstr("]]")));
    dynamicInput(false);
    EXPECT_EQ(Line(), prompt);
    Type("3,3⏎⎋");
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D{1, 1, 0}, PNT_3D{3, 3, 0}))) << History();
}

// Back in a document whose command waits, the command line shows that command's prompt again, whether the
// dynamic input was on all the while or was switched on in the other document, and whichever prompt hears of
// the switch first: the idle prompt of the other document would have the user answer a command that seems
// not to run. Enter then ends the polyline.
TEST_F(DynInput, ADocumentLeftInACommandShowsItsPromptOnReturn)
{
    const std::string prompt = "Specificare punto successivo o [Arco/Mezza-larghezza/ANnulla/Larghezza]: ";
    std::size_t polylines = 0;
    for (const bool onWhileAway : {false, true})
        for (const bool dynamicInputFirst : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "on while away " << onWhileAway << ", dynamic input first " << dynamicInputFirst);
            std::vector<INotifierCadChange*> prompts{&Dyn(), &CommandLine()};
            if (!dynamicInputFirst)
                std::swap(prompts[0], prompts[1]);
            const auto tell = [&](CQUOR& doc, bool active, bool closing) {
                for (INotifierCadChange* each : prompts)
                    each->OnCurrentCadChange(&doc, active, closing);
            };
            CSystemVars::GetInstance().SetDynamicInput(!onWhileAway);
            QCoreApplication::processEvents();
            Type("_pline⏎10,10⏎20,20⏎");
            ASSERT_EQ(Line(), prompt);
            const std::unique_ptr<CQUOR> other(CreateQUOR(&Transactions(), &Sink(), nullptr, nullptr, nullptr, false));
            tell(*other, true, false);
            EXPECT_EQ(Line(), "Comando: ");
            CSystemVars::GetInstance().SetDynamicInput(true);
            QCoreApplication::processEvents();
            tell(Doc(), true, false);
            EXPECT_EQ(Line(), prompt);
            Type("⏎");
            EXPECT_EQ(Line(), "Comando: ");
            EXPECT_EQ(Entities().size(), ++polylines);
            tell(*other, false, true);
            tell(Doc(), true, false);
        }
}

// Back with the dynamic input switched on while away, the option list beside the cursor is filled again for the
// waiting prompt: Enter writes the prompt with its keywords, as the command line holds it, whether the last
// answer was typed or clicked, and not the label's bare "o: ".
TEST_F(DynInput, EnterOnReturnWritesThePromptWithItsKeywords)
{
    const std::string prompt = "Specificare punto successivo o [Arco/Mezza-larghezza/ANnulla/Larghezza]: ";
    struct Case
    {
        const char* name;
        std::function<void()> answer;
    };
    const std::vector<Case> cases = {
        {"a typed point", [&] { Type("20,20⏎"); }},
        {"a clicked point",
         [&] {
             Click({20, 20, 0});
         }},
    };
    std::size_t polylines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSystemVars::GetInstance().SetDynamicInput(false);
        QCoreApplication::processEvents();
        Type("_pline⏎10,10⏎");
        c.answer();
        ASSERT_EQ(Line(), prompt);
        const std::unique_ptr<CQUOR> other(CreateQUOR(&Transactions(), &Sink(), nullptr, nullptr, nullptr, false));
        const auto tell = [&](CQUOR& doc, bool active, bool closing) {
            Dyn().OnCurrentCadChange(&doc, active, closing);
            CommandLine().OnCurrentCadChange(&doc, active, closing);
        };
        tell(*other, true, false);
        CSystemVars::GetInstance().SetDynamicInput(true);
        QCoreApplication::processEvents();
        tell(Doc(), true, false);
        Type("⏎");
        EXPECT_THAT(History(), testing::EndsWith("\n" + prompt));
        EXPECT_THAT(History(), testing::Not(HasSubstr("o :")));
        EXPECT_EQ(Line(), "Comando: ");
        EXPECT_EQ(Entities().size(), ++polylines);
        tell(*other, false, true);
        tell(Doc(), true, false);
    }
}

// A size index out of the table's range gives the default size.
TEST_F(DynInput, SizeIndexOutOfRange)
{
    CSystemVars::GetInstance().SetDynIdxSize(42);
    EXPECT_EQ(Set().CurrentHeight(), CDynWindowSet::kHeights[CDynWindowSet::kDefaultSizeIndex]);
    Type("_line⏎");
    EXPECT_EQ(Set().FirstEdit().Height(), CDynWindowSet::kHeights[CDynWindowSet::kDefaultSizeIndex]);
}

} // namespace

// An undo ends the window being dragged; Ctrl+Z or Ctrl+Y with nothing to undo or redo is left to the view, which
// passes it on: it types nothing, so no empty field shows, the window goes on and the cursor still moves.
TEST_F(DynInput, AShortcutWithNothingToDoShowsNoFieldAndStopsNoCursor)
{
    Type("_line⏎1,1⏎11,1⏎⏎");
    ASSERT_EQ(Transactions().GetNoUndo(), 1u);
    Click({20, 20, 0});
    MoveTo({25, 25, 0});
    ASSERT_EQ(Doc().GetActiveOperation()->GetPhysicalState(), 2);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Doc().GetActiveOperation()->GetPhysicalState(), 1) << "the undo left the window open";
    EXPECT_FALSE(Set().CommandEdit().IsVisible());

    for (const std::uint32_t key : {std::uint32_t{'Z'}, std::uint32_t{'Y'}}) {
        SCOPED_TRACE(static_cast<char>(key));
        Click({20, 20, 0});
        MoveTo({25, 25, 0});
        krt::GInput::Key(key, Qt::ControlModifier);
        MoveTo({27, 26, 0});
        EXPECT_FALSE(Set().CommandEdit().IsVisible());
        EXPECT_FALSE(Set().CommandEdit().IsTyped());
        EXPECT_EQ(Doc().GetActiveOperation()->GetPhysicalState(), 2);
        Esc();
    }
    // A key that types still brings the field up, AltGr (Control with Alt) too.
    krt::GInput::KeyDown(krt::vk::OemQuote, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("#"));
    krt::GInput::KeyUp(krt::vk::OemQuote, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(Set().CommandEdit().IsVisible());
    Type("l");
    EXPECT_EQ(Set().CommandEdit().GetText().str(), "#l");
    Esc();

    // While a command waits for a point the fields go on following the cursor.
    Type("_line⏎");
    Click({5, 5, 0});
    MoveTo({10, 5, 0});
    krt::GInput::Key('Z', Qt::ControlModifier);
    EXPECT_TRUE(Dyn().AcceptsMouseMove());
    MoveTo({10, 15, 0});
    EXPECT_NEAR(Set().trackedPoint.x, 10.0, 0.05);
    EXPECT_NEAR(Set().trackedPoint.y, 15.0, 0.05);
    for (const CDynDlgEditDouble* field : {&Set().FirstEdit(), &Set().LengthEdit(), &Set().AngleEdit()})
        EXPECT_FALSE(field->IsTyped());
    Click({10, 15, 0});
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D{5, 5, 0}, PNT_3D{10, 15, 0}))) << History();
}
