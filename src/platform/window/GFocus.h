#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace krt {

class GWnd;

// The logical keyboard focus: which widget of the library has the keyboard, known at once when the code moves
// it (a window manager may take its time activating a window, or be absent, as under a bare X server). It follows
// Qt's own focus whenever Qt reports one, and within a window the child Qt records as focused; keys are routed to
// it. Its changes are what GWnd::OnKillFocus and GWnd::OnSetFocus report: the old window is told first (the
// focus already being on the new one), then the new one, unless the first handler moved the focus again.
class GFocus
{
public:
    // The widget that has the keyboard, null when none of ours.
    static QWidget* Current();
    // The GWnd that has the keyboard, null when the focus is elsewhere.
    static GWnd* CurrentWindow();
    // Gives the keyboard to the widget now (and asks Qt and the window manager to follow).
    static void Set(QWidget* widget);
    // Re-reads the focus from Qt and reports a change (keys call it before they are routed).
    static void Sync();
    // The router's part: Qt reports that its focus went to this widget (null: to none of ours).
    static void FollowQt(QWidget* now);

    // While it lives, focus moves that Qt reports are not followed, and when it was opened inside a focus change
    // (a message box in a kill-focus handler) no move at all is reported; at its end the focus goes back to where
    // it was at its start. The modal seam holds one around every modal run.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        QPointer<QWidget> m_saved;
        bool m_quiet;
    };
};

} // namespace krt
