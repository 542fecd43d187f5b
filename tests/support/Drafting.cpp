/*
 * Runs a whole drafting session for a test: a document, a host frame with a view above and a
 * command prompt below, and simulated keyboard and mouse input. SetUp builds these from a cleared
 * state and waits until the window is exposed; TearDown takes them apart again. The input helpers
 * take world points, convert them to view pixels, send the events and then let Qt process what is
 * pending, so a test can read the history, entities or selection straight after a call.
 */
#include "support/Drafting.h"

#include "core/CQUOR.h"
#include "core/CQUORCommandTableGenerator.h"
#include "core/CQUORMetaClass.h"
#include "core/CQuorIniFile.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentApi.h"
#include "core/api/ViewApi.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/ISingleton.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/window/GFocus.h"
#include "platform/window/GInput.h"
#include "platform/window/GWnd.h"
#include "platform/window/Messages.h"
#include "platform/window/ModalSeam.h"
#include "prompt/cmdline/CDlgPrompt.h"
#include "prompt/cmdline/CEditCommand.h"
#include "support/QtApplication.h"
#include "view/CQUORView.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QWindow>

#include <array>
#include <cmath>
#include <filesystem>
#include <numeric>

namespace qor::test {

namespace {

constexpr int kPaneHeight = 120;

// Every operation number typeable by its own command names.
const std::array<std::uint32_t, 160> kOperationNumbers = [] {
    std::array<std::uint32_t, 160> numbers{};
    std::iota(numbers.begin(), numbers.end(), 0u);
    return numbers;
}();

// The host's frame: it enables the commands it is told to and records those the command line sends it.
class HostFrame final : public krt::GWnd
{
public:
    // Both containers are held by reference: a command the test enables later counts from the next
    // query, and both must outlive the frame.
    HostFrame(const std::set<long>& enabled, std::vector<long>& sent) : m_enabled(enabled), m_sent(sent) {}
    std::intptr_t OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override
    {
        // The query is answered here and goes no further, whereas a command is recorded and still
        // passed on to the base class.
        if (message == krt::wm::QueryCommandEnabled)
            return m_enabled.contains(static_cast<long>(wParam)) ? 1 : 0;
        if (message == krt::wm::Command)
            m_sent.push_back(static_cast<long>(wParam));
        return krt::GWnd::OnMessage(message, wParam, lParam);
    }

private:
    const std::set<long>& m_enabled;
    std::vector<long>& m_sent;
};

void Settle()
{
    QCoreApplication::processEvents();
}

// The window system shows a new window in its own time: until it is exposed the view has had no paint, and
// marks and previews wait for the first picture. A loaded machine can take a while.
void WaitUntilExposed(QWidget& window)
{
    QElapsedTimer waited;
    waited.start();
    // The window handle is null until Qt has created the native window, so it is tested first.
    // After ten seconds the wait ends without reporting a failure.
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    Settle();
}

} // namespace

Drafting::Drafting() = default;
Drafting::~Drafting() = default;

void Drafting::SetUp()
{
    // Singletons and the settings file go before the first GetInstance call below, so that a test
    // does not start from what an earlier one left there. remove_all accepts a path that does not
    // exist.
    krt::ISingleton::DestroyAll();
    std::filesystem::remove_all(CQuorIniFile().GetPath());
    CSystemVars::GetInstance().SetDynamicInput(dynamicInputAtStart);
    CSystemVars::GetInstance().SetUseOpenGL(false);
    CQUORCommandTableGenerator::AddQUORCommands(static_cast<std::uint32_t>(kOperationNumbers.size()),
                                                kOperationNumbers.data());
    // Installed before the document is created, so that a modal request raised during its creation
    // is caught too. Each request is noted by its text, or by its caption if the text is empty,
    // and answered with 0 for a popup menu and Cancel for anything else.
    krt::ModalSeam::Install([this](krt::ModalRequest& request) {
        unansweredModals.push_back(request.text.str().empty() ? request.caption.str() : request.text.str());
        return request.kind == krt::ModalRequest::Kind::PopupMenu ? 0 : krt::id::Cancel;
    });

    m_quor.reset(CreateQUOR(&m_transactions, &m_sink, nullptr, nullptr, nullptr, false));
    // A failure here leaves SetUp at once; GoogleTest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(m_quor);
    qor::CDrawingManager& drawings = m_quor->GetData()->GetDrawingManager();
    drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());
    // Table() looks up the active drawing of type 0, so the type and a drawing of it have to exist
    // before a test reads entities.
    drawings.AddDrawing(0, "Strato 1", true, false, false, true);

    m_frame = std::make_unique<HostFrame>(hostEnabled, hostCommands);
    m_frame->resize(kViewWidth, kViewHeight + kPaneHeight);
    m_prompt = CCoolDialogBarCommands::Create(m_frame.get());
    m_prompt->GetPane()->setGeometry(0, kViewHeight, kViewWidth, kPaneHeight);
    m_view = CreateNewView(*m_quor, nullptr, nullptr, true, m_frame.get(), nullptr, 0, true, false);
    ASSERT_TRUE(m_view);
    m_view->setGeometry(0, 0, kViewWidth, kViewHeight);
    m_frame->show();
    // The last pixel lies n - 1 steps from the first, hence the subtraction: at 10 pixels per
    // unit, a window of 102 pixels spans 10.1 units.
    SetViewWindowRect(
        *m_view, krt::geom::RECT_2D(0.0, 0.0, (kViewWidth - 1) / kPixelsPerUnit, (kViewHeight - 1) / kPixelsPerUnit));
    SetViewUcsOn(*m_view, false);
    m_quor->SetActiveView(m_view, true);
    // Comes after the window rectangle and the UCS are set, so that nothing these steps may have
    // stacked is there when the test begins.
    m_view->ClearMementoStack();
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(m_quor.get(), true, false);
    WaitUntilExposed(*m_frame);
    m_view->SetKeyboardFocus();
}

void Drafting::TearDown()
{
    CCoolDialogBarCommands::Destroy();
    CCoolDialogBarCommands::DestroyDynamicInput();
    // Deleted while the frame still exists: a Qt parent deletes the children it has left, so after
    // the frame's reset this pointer could be dangling.
    delete std::exchange(m_view, nullptr);
    m_frame.reset();
    // The undo list is emptied while the document is still there.
    m_transactions.FreeUndoList();
    m_quor.reset();
    // Removed only after the document is gone, so a modal request raised while it closes is still
    // answered.
    krt::ModalSeam::Remove();
    krt::ISingleton::DestroyAll();
}

void Drafting::Type(std::string_view keys)
{
    // These glyphs stand for keys and are sent as key presses; a space also goes this way, not as
    // text.
    static constexpr std::pair<std::string_view, std::uint32_t> kNamed[] = {
        {"⏎", krt::vk::Return}, {"⎋", krt::vk::Escape}, {"↑", krt::vk::Up},
        {"↓", krt::vk::Down},   {"⌫", krt::vk::Back},   {"⇤", krt::vk::Home},
        {"←", krt::vk::Left},   {"\t", krt::vk::Tab},   {" ", krt::vk::Space}};
    while (!keys.empty()) {
        bool named = false;
        for (const auto& [glyph, key] : kNamed) {
            if (keys.starts_with(glyph)) {
                krt::GInput::Key(key);
                keys.remove_prefix(glyph.size());
                named = true;
                break;
            }
        }
        if (named)
            continue;
        // Continuation bytes have the form 10xxxxxx, so the loop extends n over them: "é" is C3
        // A9, and A9 & C0 = 80 makes n 2. Cutting between the bytes would send broken text.
        std::size_t n = 1; // one UTF-8 character
        while (n < keys.size() && (static_cast<unsigned char>(keys[n]) & 0xC0) == 0x80)
            ++n;
        krt::GInput::Type(keys.substr(0, n));
        keys.remove_prefix(n);
    }
    Settle();
}

void Drafting::Enter()
{
    Type("⏎");
}

void Drafting::Esc()
{
    Type("⎋");
}

QPoint Drafting::Pixel(const krt::geom::PNT_3D& world) const
{
    const krt::geom::CWndVpt& viewport = *m_view->GetWndVpt();
    // Rounding matters because a cast alone truncates: 49.9999 would land on pixel 49 instead of
    // 50. The height is ignored, so points above one another share a pixel.
    return {static_cast<int>(std::lround(viewport.GetViewX(world.x))),
            static_cast<int>(std::lround(viewport.GetViewY(world.y)))};
}

void Drafting::MoveToPixel(QPoint pixel)
{
    krt::GInput::Move(*m_view, pixel);
    Settle();
}

void Drafting::MoveTo(const krt::geom::PNT_3D& world)
{
    MoveToPixel(Pixel(world));
}

void Drafting::ClickPixel(QPoint pixel, Qt::KeyboardModifiers modifiers)
{
    // The cursor is moved there first, so the view sees the pointer arrive before the button goes
    // down.
    krt::GInput::Move(*m_view, pixel, modifiers);
    krt::GInput::Click(*m_view, pixel, Qt::LeftButton, modifiers);
    Settle();
}

void Drafting::Click(const krt::geom::PNT_3D& world, Qt::KeyboardModifiers modifiers)
{
    ClickPixel(Pixel(world), modifiers);
}

void Drafting::RightClick(const krt::geom::PNT_3D& world)
{
    const QPoint pixel = Pixel(world);
    krt::GInput::Move(*m_view, pixel);
    krt::GInput::Click(*m_view, pixel, Qt::RightButton);
    Settle();
}

void Drafting::Drag(const krt::geom::PNT_3D& from, const krt::geom::PNT_3D& to, Qt::MouseButton button)
{
    constexpr int kSteps = 4;
    const QPoint a = Pixel(from);
    const QPoint b = Pixel(to);
    krt::GInput::Move(*m_view, a);
    krt::GInput::Press(*m_view, a, button);
    // Multiplying before dividing makes the last step land exactly on b: over 40 pixels the moves
    // end at 10, 20, 30 and 40.
    for (int i = 1; i <= kSteps; ++i)
        krt::GInput::Move(*m_view, a + (b - a) * i / kSteps);
    krt::GInput::Release(*m_view, b, button);
    Settle();
}

void Drafting::Wheel(const krt::geom::PNT_3D& world, int notches)
{
    const QPoint pixel = Pixel(world);
    krt::GInput::Move(*m_view, pixel);
    // Qt counts one wheel step as 120, so 2 notches send 240 and a negative number turns the wheel
    // the other way.
    krt::GInput::Wheel(*m_view, pixel, 120 * notches);
    Settle();
}

std::string Drafting::History() const
{
    return m_prompt->GetHistoryEdit()->GetText().str();
}

std::string Drafting::Line() const
{
    return m_prompt->GetCommandEdit()->GetText().str();
}

qor::CEntTable& Drafting::Table() const
{
    return m_quor->GetData()->GetDrawingManager().GetActiveDrawing(0)->GetEntTable();
}

std::vector<qor::CEnt*> Drafting::Entities() const
{
    // The list is a copy of raw pointers in walking order; it does not keep the entities alive and
    // does not follow later changes.
    std::vector<qor::CEnt*> ents;
    qor::CEntTable::Walk walk(Table());
    while (qor::CEnt* ent = walk.GetNext())
        ents.push_back(ent);
    return ents;
}

std::vector<qor::CEnt*> Drafting::Selection() const
{
    return GetSelectedEntCollection(*m_quor).Snapshot();
}

bool Drafting::Undo()
{
    // The result is taken before the events are processed, and tells the test whether the
    // transaction manager reported a step undone.
    const bool done = m_transactions.Undo();
    Settle();
    return done;
}

bool Drafting::Redo()
{
    const bool done = m_transactions.Redo();
    Settle();
    return done;
}

} // namespace qor::test
