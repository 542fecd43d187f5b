#pragma once
// The drafting fixture every command's tests use: a new document with its graphic drawing, a real plan view
// under the world UCS at 10 pixels per unit, the command line, the recording sink, and the command table by
// operation number. Tests type and click as the user does; they never call an operation's internals.

#include "platform/geometry/Point.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <QtCore/QPoint>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CDlgPrompt;
class CQUOR;
class CQUORView;
namespace krt {
class GWnd;
}
namespace qor {
class CEnt;
class CEntTable;
} // namespace qor

namespace qor::test {

class Drafting : public testing::Test
{
protected:
    // The view's size in pixels and the world window it shows at first: (0, 0) to (40, 30).
    static constexpr int kViewWidth = 401;
    static constexpr int kViewHeight = 301;
    static constexpr double kPixelsPerUnit = 10.0;

    Drafting();
    ~Drafting() override;
    void SetUp() override;
    void TearDown() override;

    // --- the keyboard, through the view to the command line. Text is typed key by key; a space is the space
    // key. "⏎" Enter, "⎋" Esc, "↑" and "↓" recall, "⌫" Backspace, "←" Left, "⇤" Home, "\t" Tab.
    void Type(std::string_view keys);
    void Enter();
    void Esc();

    // --- the mouse, at world points of the view's plane (or at pixels)
    QPoint Pixel(const krt::geom::PNT_3D& world) const;
    void MoveTo(const krt::geom::PNT_3D& world);
    void MoveToPixel(QPoint pixel);
    // A move there first, then the press and the release of the left button.
    void Click(const krt::geom::PNT_3D& world, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void ClickPixel(QPoint pixel, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void RightClick(const krt::geom::PNT_3D& world);
    // The button held from one point to the other, in a few moves.
    void Drag(const krt::geom::PNT_3D& from, const krt::geom::PNT_3D& to, Qt::MouseButton button = Qt::LeftButton);
    void Wheel(const krt::geom::PNT_3D& world, int notches);

    // --- what the user sees
    std::string History() const; // the command line's history, lines joined by "\n"
    std::string Line() const;    // the command edit: prompt and typed text
    // The entities of the active drawing, in table order.
    std::vector<qor::CEnt*> Entities() const;
    // The selected entities, in selection order.
    std::vector<qor::CEnt*> Selection() const;
    qor::CEntTable& Table() const;
    bool Undo();
    bool Redo();

    CQUOR& Doc() const { return *m_quor; }
    CQUORView& View() const { return *m_view; }
    RecordingSink& Sink() { return m_sink; }
    CDlgPrompt& CommandLine() const { return *m_prompt; }
    krt::CChangeTransactionManager& Transactions() { return m_transactions; }

    // The host's frame: the command ids it enables, and those the command line sent it, in order.
    std::set<long> hostEnabled;
    std::vector<long> hostCommands;

    // Modal dialogs, message boxes and menus that no test answered (the fixture answers them with nothing).
    std::vector<std::string> unansweredModals;

    // Set before SetUp: the dynamic input is switched on before the document and its view are made, as the
    // host's first start has it.
    bool dynamicInputAtStart = false;

private:
    krt::CChangeTransactionManager m_transactions;
    RecordingSink m_sink;
    std::unique_ptr<CQUOR> m_quor;
    std::unique_ptr<krt::GWnd> m_frame;
    CQUORView* m_view = nullptr; // a child of the frame
    CDlgPrompt* m_prompt = nullptr;
};

} // namespace qor::test
