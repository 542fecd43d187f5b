/*
 * Answers modal dialogs from test code, so that a dialog runs without a user. SetUp installs a
 * callback that hands a dialog request to the handler registered for its template with OnDialog,
 * searched newest first, and the free functions work the dialog's controls from inside that
 * handler. A dialog with no matching handler is cancelled. TearDown removes the callback before
 * the base fixture is taken down, because it captures this.
 */
#include "StyleFixture.h"

#include <QtWidgets/QAbstractButton>

namespace styles::test {

void StyleDialogs::SetUp()
{
    Drafting::SetUp();
    m_seam = std::make_unique<krt::ModalSeam::Scope>([this](krt::ModalRequest& request) -> int {
        if (request.kind == krt::ModalRequest::Kind::MessageBox) {
            messages.push_back(request.text.str());
            return messageAnswer;
        }
        if (request.kind != krt::ModalRequest::Kind::Dialog)
            return krt::id::Cancel;
        for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it)
            if (it->first == request.type)
                return it->second(*static_cast<krt::GDlg*>(request.widget), request.round);
        return krt::id::Cancel;
    });
}

void StyleDialogs::TearDown()
{
    m_seam.reset();
    Drafting::TearDown();
}

void StyleDialogs::OnDialog(std::uint32_t templateId, Handler handler)
{
    m_handlers.emplace_back(templateId, std::move(handler));
}

void EnterText(QWidget& root, std::uint32_t id, const char* text)
{
    auto& edit = Control<QLineEdit>(root, id);
    edit.setText(QString::fromUtf8(text));
    emit edit.editingFinished();
}

void Choose(QWidget& root, std::uint32_t id, const QVariant& data)
{
    auto& combo = Control<QComboBox>(root, id);
    const int index = combo.findData(data);
    if (index < 0)
        throw std::runtime_error("no entry in " + std::to_string(id));
    combo.setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so the
    // signal is raised by hand.
    emit combo.activated(index);
}

void ClickButton(QWidget& root, std::uint32_t id)
{
    Control<QAbstractButton>(root, id).click();
}

std::vector<long long> EntryData(QWidget& root, std::uint32_t id)
{
    auto& combo = Control<QComboBox>(root, id);
    std::vector<long long> data;
    for (int i = 0; i < combo.count(); ++i)
        data.push_back(combo.itemData(i).toLongLong());
    return data;
}

} // namespace styles::test
