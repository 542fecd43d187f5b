#include "platform/window/GFileDialog.h"

#include "platform/window/Messages.h"
#include "platform/window/ModalSeam.h"

#include <QtWidgets/QFileDialog>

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
