/*
 * Builds, places and fills the small windows that accompany the cursor, in two arrangements chosen
 * by mode: a command edit with its label between commands, or a label, numeric fields and an
 * option list while an operation asks for input. SetMode moves between the modes and calls
 * ArrangeFields, which decides from the settings and the prompt's value counts which windows
 * exist, which are visible and which has focus. Mouse moves then come in through FollowCursor,
 * which updates the field texts and lets Place shift the row. The prompt state leads to the
 * document, operation and view, so a null prompt state leaves all three null. The member focused
 * only names the chosen field; Qt's own keyboard focus is given to the view, unless the command
 * line keeps it.
 */
#include "prompt/dyninput/CDynWindowSet.h"

#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "core/api/ViewApi.h"
#include "operations/base/IOperation.h"
#include "platform/model/tables/CLtype.h"
#include "prompt/cmdline/CDlgPrompt.h"
#include "prompt/cmdline/CEditCommand.h"
#include "prompt/dyninput/CDynDlg.h"
#include "prompt/dyninput/DynControls.h"
#include "prompt/dyninput/DynGeometry.h"
#include "prompt/protocol/CPromptState.h"
#include "view/CQUORView.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <cmath>

namespace {

// The user put the keyboard into the command line: it stays there, and what is typed there is the command
// line's, whatever prompt comes next.
bool CommandLineKeepsKeyboard()
{
    // Without a command line the answer is false, so the fields and the view may take the focus.
    const CDlgPrompt* commandLine = CCoolDialogBarCommands::GetCommandLine();
    return commandLine && commandLine->GetCommandEdit()->HasKeyboardOfItsOwn();
}

// The dialog template ids of the numeric fields, kept to tell the fields apart in a trace.
enum FieldTemplate
{
    FirstField = 10821,
    SecondField = 10822,
    ThirdField = 10823,
    LengthField = 10825,
    AngleField = 10826
};

// The point and paste commands keep their first-input windows for every input.
constexpr long kPointCommand = 1;
constexpr long kPasteCommand = 156;

CSystemVars& Vars()
{
    return CSystemVars::GetInstance();
}

} // namespace

// How far a window placed at x must move left to end at right, counting its left edge as x + 20.
// With width 100 and right 1050, x = 1000 ends at 1120 and gives 70. If the window starts beyond
// the edge, one more pixel is added: x = 1040 gives 111.
int CDynWindowSet::RightOverflow(int x, int width, int right) noexcept
{
    if (x + 20 >= right)
        return x + 20 + width - right + 1;
    if (x + 20 + width >= right)
        return x + 20 + width - right;
    return 0;
}

CDynWindowSet::CDynWindowSet(krt::GWnd* parent) : m_parent(parent)
{
    // The stored size goes through ValidSizeIndex before it indexes the height table. Fonts are
    // not made here: EnsureFonts builds them later and then applies the size again.
    const int height = kHeights[ValidSizeIndex(Vars().GetDynIdxSize())];
    m_commandEdit = std::make_unique<CDynDlgEdit>(*this, height, parent);
    m_commandLabel = std::make_unique<CDynDlgStatic>(*this, height, parent, false);
    m_pointLabel = std::make_unique<CDynDlgStatic>(*this, height, parent, true);
    m_firstEdit = std::make_unique<CDynDlgEditDouble>(*this, height, parent, FirstField);
    m_secondEdit = std::make_unique<CDynDlgEditDouble>(*this, height, parent, SecondField);
    m_thirdEdit = std::make_unique<CDynDlgEditDouble>(*this, height, parent, ThirdField);
    m_optionList = std::make_unique<CDynDlgListBox>(*this, height, parent);
    m_lengthEdit = std::make_unique<CDynDlgEditDouble>(*this, height, parent, LengthField);
    m_angleEdit = std::make_unique<CDynDlgEditDouble>(*this, height, parent, AngleField);
    focused = m_commandEdit.get();
}

CDynWindowSet::~CDynWindowSet()
{
    // The windows were constructed with this set, so focused is cleared first: whatever reads it
    // during the teardown finds null and not a window that is going away.
    focused = nullptr;
    for (CDynDlgBase* window : All())
        window->DestroyWindow(false);
}

// The order matters: Place walks the first eight entries by index to see whether there is anything
// to place.
std::array<CDynDlgBase*, 9> CDynWindowSet::All() const noexcept
{
    return {m_commandEdit.get(), m_commandLabel.get(), m_pointLabel.get(), m_firstEdit.get(), m_secondEdit.get(),
            m_thirdEdit.get(),   m_optionList.get(),   m_lengthEdit.get(), m_angleEdit.get()};
}

// Null when nothing is focused, and also when focused is a window without a number, such as the
// command edit.
CDynDlgEditDouble* CDynWindowSet::FocusedNumeric() const noexcept
{
    for (CDynDlgEditDouble* field :
         {m_firstEdit.get(), m_secondEdit.get(), m_thirdEdit.get(), m_lengthEdit.get(), m_angleEdit.get()})
        if (focused == field)
            return field;
    return nullptr;
}

// The root of the lookups below: Operation and ActiveView both start here, so each caller must
// expect null while no prompt state is set.
CQUOR* CDynWindowSet::Controller() const
{
    return promptState ? promptState->GetQUOR() : nullptr;
}

IOperation* CDynWindowSet::Operation() const
{
    const CQUOR* controller = Controller();
    return controller ? controller->GetActiveOperation() : nullptr;
}

CQUORView* CDynWindowSet::ActiveView() const
{
    const CQUOR* controller = Controller();
    return controller ? controller->GetActiveView() : nullptr;
}

// The pointer is borrowed, as the destructor does not delete it. The comparison has to come before
// the assignment, or a change of document would go unnoticed.
void CDynWindowSet::SetPromptState(CPromptState* state)
{
    // The preview's linetype was read for the old document's drawing.
    if (state != promptState)
        m_dotLinetype.reset();
    promptState = state;
}

// --- look

QFont CDynWindowSet::FieldFont(int sizeIndex)
{
    QFont font(QStringLiteral("Tahoma"));
    // The table holds tenths of a point, so an entry of 85 would give 8.5 points.
    font.setPointSizeF(kFontTenths[ValidSizeIndex(sizeIndex)] / 10.0);
    return font;
}

void CDynWindowSet::EnsureFonts()
{
    if (m_fontsReady)
        return;
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        m_fonts[i] = FieldFont(static_cast<int>(i));
    // The flag must be set before SetSizeIndex runs, because that method hands the windows a null
    // font as long as the flag is false.
    m_fontsReady = true;
    SetSizeIndex(Vars().GetDynIdxSize());
}

const QFont* CDynWindowSet::CurrentFont() const
{
    // Null until EnsureFonts has run. The size is read from the settings at each call, not
    // remembered from the last SetSizeIndex.
    return m_fontsReady ? &m_fonts[static_cast<std::size_t>(ValidSizeIndex(Vars().GetDynIdxSize()))] : nullptr;
}

int CDynWindowSet::CurrentHeight() const
{
    return kHeights[ValidSizeIndex(Vars().GetDynIdxSize())];
}

void CDynWindowSet::SetSizeIndex(int index)
{
    // An index outside 0 to 9 is ignored and the windows keep their size; it is not clamped, since
    // it indexes both tables directly.
    if (index < 0 || index > 9)
        return;
    const QFont* font = m_fontsReady ? &m_fonts[static_cast<std::size_t>(index)] : nullptr;
    const std::array<CDynDlgBase*, 9> order = {m_commandEdit.get(), m_commandLabel.get(), m_pointLabel.get(),
                                               m_firstEdit.get(),   m_secondEdit.get(),   m_thirdEdit.get(),
                                               m_lengthEdit.get(),  m_angleEdit.get(),    m_optionList.get()};
    for (CDynDlgBase* window : order)
        window->SetSizeAndFont(kHeights[index], font);
}

void CDynWindowSet::SetOpacity(int percent)
{
    for (CDynDlgBase* window : All())
        window->SetOpacity(percent);
}

// --- placement

QWidget* CDynWindowSet::OverlayHost(krt::GWnd* parent) const
{
    // A null parent means no host at all. Otherwise the top-level window of the active view is
    // preferred to that of the parent, which serves while no view is active.
    if (!parent)
        return nullptr;
    const CQUORView* view = ActiveView();
    return view ? view->window() : parent->window();
}

QRect CDynWindowSet::WorkAreaAt(int x, int y) const
{
    const QPoint at(x, y);
    // A point between or outside the screens falls back to the primary screen. With no screen at
    // all, a huge rectangle keeps the overflow test from moving anything for ordinary coordinates.
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    // Overlays cannot leave the main window.
    if (const QWidget* main = OverlayHost(m_parent)) {
        const QRect inside(main->mapToGlobal(QPoint(0, 0)), main->size());
        area = area.intersected(inside);
    }
    return area;
}

// Moves the windows of the current mode to a cursor position; -1, -1 means lay out again where
// they stand. The arguments are copies, so a shift to the left does not reach the caller or the
// stored cursor.
void CDynWindowSet::Place(int x, int y)
{
    bool anyWindow = false;
    for (std::size_t i = 0; i < 8; ++i)
        anyWindow = anyWindow || All()[i]->HasWindow();
    if (!anyWindow)
        return;
    if (mode == DynMode::Command) {
        // To stay in place, the cursor position is worked back from the window: a left edge of 120
        // gives x = 100, which RightOverflow counts as starting at 120 again.
        if (x == -1 && y == -1)
            x = m_commandEdit->Left() - 20, y = m_commandEdit->Top() + 5;
        // The right edge of the work area; the left, top and bottom edges are not guarded.
        const int right = WorkAreaAt(x, y).right() + 1;
        x -= RightOverflow(x, m_commandEdit->Width(), right);
        m_commandEdit->MoveTo(x, y);
        return;
    }
    if (x == -1 && y == -1)
        x = m_pointLabel->Left() - 20, y = m_pointLabel->Top() + 5;
    int lengthX = 0, lengthY = 0, angleX = 0, angleY = 0;
    int x1 = 0, x2 = 0, x3 = 0;
    // The row moves left once by its overflow; a second pass never overflows more than the first did.
    for (int pass = 0; pass < 2; ++pass) {
        // The row is label, first, second and third field, one pixel apart. It is computed with
        // the fields' widths whether or not they are visible; only the overflow test below looks
        // at visibility.
        x1 = x + m_pointLabel->Width() + 1;
        x2 = x1 + m_firstEdit->Width() + 1;
        x3 = x2 + m_secondEdit->Width() + 1;
        // The anchors are the middles of these two fields, so half the width and height is taken
        // back to get a corner. The 20 matches the offset ArrangeFields adds to the horizontal
        // anchor.
        lengthX = lengthAnchor[0] - m_lengthEdit->Width() / 2 - 20;
        lengthY = lengthAnchor[1] + m_lengthEdit->Height() / 2;
        angleX = angleAnchor[0] - m_angleEdit->Width() / 2 - 20;
        angleY = angleAnchor[1] + m_angleEdit->Height() / 2;
        // The length and angle fields keep off the crosshair beside the cursor.
        if (ActiveView()) {
            // The guarded box reaches one cursor size to the right of x and one and a half sizes
            // above y. With size 20 at (400, 300) it spans 400 to 420 and 270 to 300, and a field
            // touching it goes to (420, 270).
            const int s = static_cast<int>(GetMouseCursorInfo().GetSize());
            const QRect box = QRect(QPoint(x, static_cast<int>(y - 1.5 * s)), QPoint(x + s, y)).normalized();
            const auto keepOff = [&](int& fx, int& fy, const CDynDlgBase& field) {
                if (QRect(fx, fy, field.Width(), field.Height()).intersects(box))
                    fx = x + s, fy = static_cast<int>(y - 1.5 * s);
            };
            keepOff(lengthX, lengthY, *m_lengthEdit);
            keepOff(angleX, angleY, *m_angleEdit);
        }
        const CDynDlgBase* rightmost = nullptr;
        if (m_thirdEdit->IsVisible())
            rightmost = m_thirdEdit.get();
        else if (m_secondEdit->IsVisible())
            rightmost = m_secondEdit.get();
        else if (m_firstEdit->IsVisible())
            rightmost = m_firstEdit.get();
        else if (m_pointLabel->IsVisible())
            rightmost = m_pointLabel.get();
        // With the label and the three row fields hidden there is no right end to measure, and the
        // method leaves before anything is moved, the length and angle fields included.
        if (!rightmost)
            return;
        const int at = rightmost == m_thirdEdit.get()    ? x3
                       : rightmost == m_secondEdit.get() ? x2
                       : rightmost == m_firstEdit.get()  ? x1
                                                         : x;
        // QRect::right() is the last column inside the rectangle, so 1 is added to get the
        // exclusive edge RightOverflow expects. The screen is chosen at the rightmost window's
        // position, which may differ from the cursor's screen.
        const int overflow = RightOverflow(at, rightmost->Width(), WorkAreaAt(at, y).right() + 1);
        // The first pass may shift x and go round again, so that every position is recomputed from
        // the new x. The second pass ends here whatever its overflow, which bounds the loop.
        if (overflow == 0 || pass == 1)
            break;
        x -= overflow;
    }
    m_lengthEdit->MoveTo(lengthX, lengthY);
    m_angleEdit->MoveTo(angleX, angleY);
    m_optionList->MoveTo(x, y + m_pointLabel->Height());
    m_pointLabel->MoveTo(x, y);
    m_firstEdit->MoveTo(x1, y);
    m_secondEdit->MoveTo(x2, y);
    m_thirdEdit->MoveTo(x3, y);
    for (CDynDlgEditDouble* field :
         {m_firstEdit.get(), m_secondEdit.get(), m_thirdEdit.get(), m_lengthEdit.get(), m_angleEdit.get()})
        if (field->IsVisible())
            field->Redraw();
}

void CDynWindowSet::FollowCursor(int x, int y)
{
    // The position is stored even without a prompt state, because ArrangeFields later starts from
    // it. Setting m_cursorKnown also stops ArrangeFields from choosing a start position through
    // StartOverView.
    m_cursorX = x;
    m_cursorY = y;
    m_cursorKnown = true;
    if (!promptState)
        return;
    if (mode == DynMode::Command) {
        Place(x, y);
        // Place moves only the command edit in this mode, so the label is moved separately, to the
        // cursor position without the edit's overflow shift.
        m_commandLabel->MoveTo(x, y);
        return;
    }
    if (ShowTrackedPoint())
        Place(x, y);
}

// Returns false when there is nothing to update, and FollowCursor then skips the placing. If the
// second, length and angle fields are all hidden, the prompt is treated as one for a single value;
// otherwise the visible fields are refreshed from the tracked point.
bool CDynWindowSet::ShowTrackedPoint()
{
    if (!promptState || mode == DynMode::Command)
        return false;
    if (!m_firstEdit->HasWindow() && !m_secondEdit->HasWindow() && !m_lengthEdit->HasWindow() &&
        !m_angleEdit->HasWindow())
        return false;
    if (!m_secondEdit->IsVisible() && !m_lengthEdit->IsVisible() && !m_angleEdit->IsVisible())
        SingleValueFollow();
    else
        RefreshFields(trackedPoint, false);
    return true;
}

void CDynWindowSet::SingleValueFollow()
{
    const TShortRange counts = promptState->countRange;
    const IOperation* op = Operation();
    const bool selecting = op && op->IsStatusSelecting();
    // The field is left alone when it carries the star prefix, during a selection, when the prompt
    // takes no value, or when a default option is set.
    if (m_firstEdit->HasStarPrefix() || selecting || counts.max == 0 || promptState->defaultOption != -1)
        return;
    m_firstEdit->SetVisible(true);
    if (counts.min > 1) {
        // Only a prompt needing at least two values gets a new text: the list entry stored under
        // -1 if there is one, else the tracked point in polar form. With a minimum of 0 or 1 the
        // present text stays and is merely selected again.
        if (const int index = m_optionList->FindData(-1); index >= 0)
            m_firstEdit->SetText(m_optionList->Entries()[static_cast<std::size_t>(index)].text);
        else
            DisplayPolar(trackedPoint, *m_firstEdit, true);
    }
    m_firstEdit->SelectAll();
}

void CDynWindowSet::Relayout()
{
    if (mode != DynMode::Command) {
        // In command mode an existing label window is the sign that the pair was created; without
        // it neither focus nor position is touched.
        Place(-1, -1);
    } else if (m_commandLabel->HasWindow()) {
        focused = m_commandEdit.get();
        Place(-1, -1);
    }
}

void CDynWindowSet::ClearFields(bool show, bool keepLabel)
{
    // While an operation asks, both parameters are ignored: the label is shown, and the first
    // field is shown and selected again if it is the focused one.
    if (mode != DynMode::Command) {
        m_pointLabel->SetVisible(true);
        if (focused == m_firstEdit.get()) {
            m_firstEdit->SetVisible(true);
            m_firstEdit->SelectAll();
            TakeFieldFocus(*m_firstEdit, true);
        }
        return;
    }
    m_commandEdit->SetVisible(show);
    // SetEditText takes the prompt length by reference, so a variable is needed even though its
    // value is not used afterwards.
    std::uint32_t none = 0;
    m_commandEdit->SetEditText({}, none);
    if (!keepLabel) {
        m_commandLabel->SetVisible(show);
        m_commandLabel->SetText({});
    }
}

// With keep false the command edit is emptied and hidden but its label stays. With keep true, work
// is done only if the last arrangement found every kind of input disabled, in case the settings or
// the view have changed since.
void CDynWindowSet::Rearrange(bool keep)
{
    if (!keep) {
        ClearFields(false, true);
        return;
    }
    if (!anyEnabled) {
        ArrangeFields(false);
        ClearFields(false, false);
    }
}

void CDynWindowSet::DestroyWindows(bool all)
{
    if (all) {
        // The partial form, with all false, acts only in command mode and takes just the command
        // edit and its label; in the other modes it does nothing.
        for (CDynDlgBase* window : All())
            window->DestroyWindow();
    } else if (mode == DynMode::Command) {
        m_commandEdit->DestroyWindow();
        m_commandLabel->DestroyWindow();
    }
}

void CDynWindowSet::SetDynamicInput(bool on)
{
    if (!on) {
        DestroyWindows(true);
        // Clearing this lets a later Rearrange(true) arrange the fields anew. The mode is left as
        // it is, so switching on again resumes in the same one.
        anyEnabled = false;
        return;
    }
    ArrangeFields(mode != DynMode::Command);
    ShowOptions(false, true);
}

// --- mode and arrangement

bool CDynWindowSet::IsPlaneVisible() const
{
    const CQUOR* controller = Controller();
    const CQUORView* view = ActiveView();
    if (!controller || !view)
        return true;
    // The dot product of the two Z axes is zero when the input plane is seen edge-on: (0, 0, 1)
    // with a view axis of (0, -1, 0) gives 0, with (0, 0, 1) it gives 1. The comparison is exact,
    // so a slight tilt already counts as visible.
    return GetCurUcsRefSys(*controller).GetZAxis().Dot(GetViewSys(*view).GetZAxis()) != 0.0;
}

// This and the next two join a user setting with the visibility of the plane, so turning the view
// edge-on disables all three kinds of input without changing the settings.
bool CDynWindowSet::CommandEntryOn() const
{
    return Vars().GetEnableDynCmd() && IsPlaneVisible();
}

bool CDynWindowSet::CoordinatesOn() const
{
    return Vars().GetEnableDynPnt() && IsPlaneVisible();
}

bool CDynWindowSet::DimensionsOn() const
{
    return Vars().GetEnableDynDim() && IsPlaneVisible();
}

// Steps through the modes: a call with noCommand false goes from Command to FirstPoint, the next
// to NextPoint, and further calls stay there. A forced noCommand returns to Command. With on false
// only the mode changes and no window is touched.
void CDynWindowSet::SetMode(bool on, bool noCommand, bool force)
{
    if (noCommand && force && mode == DynMode::Command)
        return;
    if (mode == DynMode::FirstPoint && !noCommand)
        if (const IOperation* op = Operation();
            op && (op->GetNoOperation() == kPointCommand || op->GetNoOperation() == kPasteCommand))
            return;
    if (on) {
        // An unforced end of command leaves the mode as it is; it only clears the command fields
        // if they are the current ones.
        if (noCommand && !force) {
            if (mode == DynMode::Command)
                ClearFields(false, false);
            return;
        }
        // This has to run before the mode changes below, because DestroyWindows(false) checks for
        // command mode and would otherwise leave the command windows standing.
        if (noCommand || !IsPlaneVisible())
            DestroyWindows(true);
        else if (mode == DynMode::Command)
            DestroyWindows(false);
    }
    if (noCommand) {
        mode = DynMode::Command;
    } else if (mode == DynMode::Command) {
        mode = DynMode::FirstPoint;
        focused = nullptr;
    } else {
        mode = DynMode::NextPoint;
    }
    if (on)
        ArrangeFields(false);
}

// Gives a start position while no mouse move has been seen: the cursor if it is over the view,
// else the view's centre. It does not set m_cursorKnown, so the start is chosen afresh until
// FollowCursor runs.
bool CDynWindowSet::StartOverView()
{
    const CQUORView* view = ActiveView();
    if (!view || !view->isVisible())
        return false;
    const QPoint cursor = view->mapFromGlobal(QCursor::pos());
    const QPoint at = view->rect().contains(cursor) ? cursor : view->rect().center();
    const int size = static_cast<int>(GetMouseCursorInfo().GetSize());
    // The start lies half a cursor size to the left and a full size below: with size 20, (200,
    // 100) in the view becomes (190, 120) before the conversion to screen coordinates.
    const QPoint screen = ToLogicalScreen(view->clientToScreen(QPoint(at.x() - size / 2, at.y() + size)), *view);
    m_cursorX = screen.x();
    m_cursorY = screen.y();
    return true;
}

// Sets up the windows for the current mode from scratch: create them hidden, work out from the
// prompt which are wanted, reset and show those, place them, and settle the focus last. showText
// also puts the prompt's text in the label area.
void CDynWindowSet::ArrangeFields(bool showText)
{
    const bool command = CommandEntryOn();
    const bool coordinates = CoordinatesOn();
    const bool dimensions = DimensionsOn();
    const bool starting = !m_cursorKnown && StartOverView();
    if (mode == DynMode::Command) {
        if (command) {
            m_commandEdit->CreateShow(false);
            m_commandEdit->SetVisible(false);
            m_commandLabel->CreateShow(false);
            focused = m_commandEdit.get();
            if (starting) {
                Place(m_cursorX, m_cursorY);
                m_commandLabel->MoveTo(m_cursorX, m_cursorY);
            }
        }
    } else {
        // The label follows the setting that matters for the input: coordinates for the first
        // point, dimensions for later ones.
        m_pointLabel->CreateShow(mode == DynMode::FirstPoint ? coordinates : dimensions);
        m_optionList->CreateShow(false);
        m_pointLabel->ShowMessageIcon(false);
        if (coordinates) {
            m_firstEdit->CreateShow(false);
            m_secondEdit->CreateShow(false);
            m_thirdEdit->CreateShow(false);
            if (mode == DynMode::NextPoint && !dimensions && !Vars().HasCartesianDynPnt())
                m_secondEdit->SetAngleForm(true);
        }
        bool first = false, second = false, third = false, selecting = false, keywordsOnly = false;
        if (promptState) {
            // The counts choose the fields: 1 to 1 gives the first only, 2 to 3 the first and
            // second, 3 to 3 all three, and 0 to 0 means keywords only. During a selection the
            // second and third are never wanted.
            const TShortRange counts = promptState->countRange;
            const IOperation* op = Operation();
            selecting = op && op->IsStatusSelecting();
            keywordsOnly = counts.min == 0 && counts.max == 0;
            first = !selecting || counts.max <= 1 || promptState->actions.size() > 1;
            second = !selecting && counts.max > 1;
            third = !selecting && counts.min == 3 && counts.max == 3;
            if (dimensions) {
                if (counts.min == 1 && counts.max == 1) {
                    if (!coordinates)
                        m_firstEdit->CreateShow(false);
                    if (promptState->defaultOption == -1) {
                        const krt::CPolyValue& number = promptState->numberValue;
                        const bool one =
                            number.GetType() == krt::CPolyValue::DoubleArray && number.GetNoArrayElements() == 1;
                        // With no default option the field starts with the prompt's number, if it
                        // holds exactly one double, and otherwise with zero.
                        m_firstEdit->SetVisible(true);
                        m_firstEdit->SetText(krt::String::ValueOf(one ? number.GetDoubleValue(0) : 0.0, 3));
                    }
                } else if (keywordsOnly) {
                    m_pointLabel->CreateShow(false);
                    m_optionList->CreateShow(false);
                    if (first)
                        m_firstEdit->CreateShow(false);
                    for (CDynDlgEditDouble* field :
                         {m_secondEdit.get(), m_thirdEdit.get(), m_lengthEdit.get(), m_angleEdit.get()})
                        field->Hide();
                    m_firstEdit->SetText({});
                }
            }
        }
        focused = first ? m_firstEdit.get() : nullptr;
        if (showText && promptState)
            ShowPromptText(promptState->lineText.Left(promptState->promptLength));
        m_firstEdit->ResetField();
        m_secondEdit->ResetField();
        m_thirdEdit->ResetField();
        const IOperation* op = Operation();
        const std::optional<krt::geom::PNT_3D> last = LastPointInPlane();
        // Length and angle are measured from an earlier point, so they need a running operation
        // with at least one point selected, not just the NextPoint mode.
        if (mode == DynMode::NextPoint && dimensions && op && op->GetNoOperation() != 0 && op->GetNoPntSelected() > 0) {
            if (last && std::fabs(last->z) > 1e-12) {
                m_lengthEdit->DestroyWindow();
                m_angleEdit->DestroyWindow();
            }
            m_lengthEdit->CreateShow(false);
            m_angleEdit->CreateShow(false);
            m_lengthEdit->ResetField();
            m_angleEdit->ResetField();
            if (second) {
                m_lengthEdit->SetVisible(true);
                m_angleEdit->SetVisible(true);
            }
            // The anchors are chosen so that the halves cancel in Place: with the cursor at (400,
            // 300) and h = 20, the length field comes out at (400, 280) and the angle field at
            // (400, 320), before the crosshair test.
            const int h = CurrentHeight();
            lengthAnchor[0] = m_cursorX + m_lengthEdit->Width() / 2 + 20;
            lengthAnchor[1] = m_cursorY - m_lengthEdit->Height() / 2 - h;
            angleAnchor[0] = m_cursorX + m_angleEdit->Width() / 2 + 20;
            angleAnchor[1] = m_cursorY + h - m_angleEdit->Height() / 2;
            m_lengthEdit->MoveTo(m_cursorX, m_cursorY);
            m_angleEdit->MoveTo(m_cursorX, m_cursorY);
            const unsigned format = Controller() ? GetAngleConverter(*Controller()).GetFormat() : 0u;
            m_lengthEdit->SetFieldValue(0.0, false, format);
            m_angleEdit->SetFieldValue(0.0, true, format);
            m_dimensionsUnset = true;
            if (first && !keywordsOnly)
                m_firstEdit->SetVisible(true);
            if (second)
                m_secondEdit->SetVisible(true);
            if (third)
                m_thirdEdit->SetVisible(true);
            // For a point, length and angle take over from the coordinate fields just shown, and
            // typing starts in the length. For a single value the first field stays visible and
            // focused.
            if (second) {
                m_firstEdit->Hide();
                m_secondEdit->Hide();
                m_thirdEdit->Hide();
                focused = m_lengthEdit.get();
            }
        } else if (coordinates && second) {
            m_lengthEdit->DestroyWindow();
            m_angleEdit->DestroyWindow();
            if (first && !keywordsOnly)
                m_firstEdit->SetVisible(true);
            m_secondEdit->SetVisible(true);
            if (third)
                m_thirdEdit->SetVisible(true);
            FillCoordinateFields();
        }
        Place(m_cursorX, m_cursorY);
        // Lets a prompt for one value show and select its field at once, through
        // SingleValueFollow, without waiting for a mouse move.
        if (first && !second && !third && !selecting)
            FollowCursor(m_cursorX, m_cursorY);
        if (focused) {
            auto* field = dynamic_cast<CDynDlgEdit*>(focused);
            // The first field may have been chosen without its window having been created, for
            // instance with coordinates off; focused must then not point to it.
            if (!focused->HasWindow() || !field) {
                focused = nullptr;
            } else {
                if (!selecting)
                    TakeFieldFocus(*field, true);
                if (keywordsOnly && promptState) {
                    m_optionList->DestroyWindow();
                    // The list is shown from two keywords up; with fewer it is created hidden.
                    m_optionList->CreateShow(promptState->actions.size() >= 2);
                    ShowOptions(false, false);
                    m_optionList->ApplyPosition();
                    m_optionList->SetSelectedIndex(m_optionList->FindData(promptState->defaultOption));
                }
            }
        }
    }
    // Comes after the field has taken the focus, so that the view ends up with Qt's keyboard focus
    // while focused still names the field.
    GiveKeysToView();
    anyEnabled = command || coordinates || dimensions;
}

// The false marks a length, as opposed to the angle field's true. Without a document the angle
// format falls back to 0.
void CDynWindowSet::FillCoordinateFields()
{
    const unsigned format = Controller() ? GetAngleConverter(*Controller()).GetFormat() : 0u;
    m_firstEdit->SetFieldValue(trackedPoint.x, false, format);
    m_secondEdit->SetFieldValue(trackedPoint.y, false, format);
    m_thirdEdit->SetFieldValue(trackedPoint.z, false, format);
}

// Returns whether the view got the focus; a missing or hidden view, or a command line in use,
// leaves it where it is.
bool CDynWindowSet::GiveKeysToView()
{
    CQUORView* view = ActiveView();
    if (!view || !view->isVisible() || CommandLineKeepsKeyboard())
        return false;
    view->setFocus();
    return true;
}

void CDynWindowSet::TakeFieldFocus(CDynDlgEdit& field, bool selectAll)
{
    CDynEdit* edit = field.Edit();
    if (!edit)
        return;
    // Only taking the focus depends on the command line. The text is selected in either case, so
    // the next entry in the field replaces it.
    if (!CommandLineKeepsKeyboard())
        edit->TakeFocus();
    if (selectAll)
        edit->SelectAll();
}
