#include "imagecalib/ModelessDialog.h"

#include "platform/window/GFocus.h"

#include <QtWidgets/QWidget>

void CloseModelessDialog(QWidget* dialog)
{
    if (!dialog)
        return;
    QWidget* focused = krt::GFocus::Current();
    const bool hadKeyboard = focused && (focused == dialog || dialog->isAncestorOf(focused));
    dialog->setEnabled(false);
    dialog->hide();
    if (hadKeyboard && dialog->parentWidget())
        krt::GFocus::Set(dialog->parentWidget());
    // A deferred delete, not a zero timer: a rectification run from the dialog's own button lets the progress window
    // paint, and timers would fire there, inside the handler. A parent that goes first takes the dialog with it.
    dialog->deleteLater();
}
