#include "imagecalib/ModelessDialog.h"

#include "platform/window/GFocus.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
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
    // A parent that goes first takes the dialog with it; the guard then finds nothing to delete.
    QTimer::singleShot(0, [late = QPointer<QWidget>(dialog)] { delete late.data(); });
}
