#include "platform/window/GFileDialog.h"

#include "platform/window/Messages.h"
#include "platform/window/ModalSeam.h"

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

namespace krt {
namespace {

std::optional<String> Run(QWidget* parent, const String& filter, const String& suffix, const String& proposed,
                          bool save, const String& title = {})
{
    QFileDialog dialog(parent, QString::fromUtf8(title.c_str()), QString::fromUtf8(proposed.c_str()),
                       QString::fromUtf8(filter.c_str()));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromUtf8(suffix.c_str()));
    FitFileDialog(dialog);
    ModalRequest request;
    request.kind = ModalRequest::Kind::FileDialog;
    request.widget = &dialog;
    request.text = proposed;
    request.type = save ? 1 : 0;
    const int code = ModalSeam::Run(request, [&] {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return int(id::Cancel);
        request.text = String(dialog.selectedFiles().constFirst().toStdString());
        return int(id::Ok);
    });
    if (code != id::Ok || request.text.IsEmpty())
        return std::nullopt;
    return request.text;
}

} // namespace

void FitFileDialog(QFileDialog& dialog)
{
    constexpr int kAverageCharacters = 120;
    constexpr int kLines = 30;
    const QFontMetrics metrics = dialog.fontMetrics();
    dialog.resize(dialog.sizeHint().expandedTo(
        QSize(metrics.averageCharWidth() * kAverageCharacters, metrics.height() * kLines)));
    // The detailed list of the widget dialog; a dialog of the desktop's own has none.
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (details == nullptr)
        return;
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

std::optional<String> GetOpenFileName(QWidget* parent, const String& filter, const String& defaultSuffix,
                                      const String& proposed)
{
    return Run(parent, filter, defaultSuffix, proposed, false);
}

std::optional<String> GetSaveFileName(QWidget* parent, const String& filter, const String& defaultSuffix,
                                      const String& proposed, const String& title)
{
    return Run(parent, filter, defaultSuffix, proposed, true, title);
}

} // namespace krt
