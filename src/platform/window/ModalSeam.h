#pragma once

#include "platform/kit/String.h"

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <functional>

namespace krt {

// What the modal seam is asked: one modal dialog, message box or popup menu about to run.
struct ModalRequest
{
    enum class Kind
    {
        Dialog,
        MessageBox,
        PopupMenu,
        FileDialog
    };
    Kind kind = Kind::Dialog;
    // The GDlg (set up and shown, not blocking), the QMessageBox (built, not shown), the QMenu or the
    // QFileDialog (built, not shown).
    QWidget* widget = nullptr;
    String text;            // message box: the text; file dialog: the path proposed, then the path chosen
    String caption;         // message box: the title; dialog: the window title
    std::uint32_t type = 0; // message box: the mb:: type; dialog: the template id; file dialog: 0 open, 1 save
    QPoint screenPoint;     // popup menu: where it opens
    int round = 0;          // dialog: 0, then 1, 2, ... when the previous answer left it open
};

// The one place every modal dialog, message box and popup menu of the library passes. Without an answerer it
// runs for real (blocking, as modal things do); with one installed, the answerer decides at once and nothing
// blocks. The answerer returns:
// - for a message box, the button: id::Ok, id::Yes, ...;
// - for a popup menu, the chosen command id (0 for none);
// - for a file dialog, id::Ok with the chosen path in `text`, or id::Cancel;
// - for a dialog, an end code: id::Ok runs the OK path (which may refuse and leave the dialog open; then the
//   answerer is asked again with the next round), id::Cancel the Cancel path, any other code ends the dialog
//   with that code. An answerer may also work the dialog itself (type into its edits, press its keys); when the
//   dialog has ended meanwhile, its own end code counts.
// The seam keeps the logical focus whole across the run: whatever had it gets it back afterwards, and no focus
// notification is sent for the box while it runs inside a focus change.
class ModalSeam
{
public:
    using Answerer = std::function<int(ModalRequest&)>;

    // Installs an answerer for the scope's life; the previous one comes back at its end.
    class Scope
    {
    public:
        explicit Scope(Answerer answerer);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Answerer m_previous;
    };

    static void Install(Answerer answerer);
    static void Remove();
    static bool IsInstalled();
    // Number of modal runs in progress (real or answered).
    static int Depth();

    // Asks the answerer (through `answered` when given: a dialog's rounds), or runs `real` when there is none;
    // the focus is kept whole either way.
    static int Run(ModalRequest& request, const std::function<int()>& real,
                   const std::function<int(const Answerer&)>& answered = {});
};

} // namespace krt
