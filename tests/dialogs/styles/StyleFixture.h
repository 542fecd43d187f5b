#pragma once

// A drafting document whose dialogs are answered by template id, with the helpers that work their controls.

#include "platform/window/GDlg.h"
#include "platform/window/ModalSeam.h"
#include "support/Drafting.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace styles::test {

class StyleDialogs : public qor::test::Drafting
{
protected:
    void SetUp() override;
    void TearDown() override;

    using Handler = std::function<int(krt::GDlg& dialog, int round)>;
    // Dialogs of the template (0: a sheet) are answered by the handler from now on.
    void OnDialog(std::uint32_t templateId, Handler handler);

    // Message boxes are recorded and answered with `messageAnswer`.
    std::vector<std::string> messages;
    int messageAnswer = krt::id::Ok;

private:
    std::vector<std::pair<std::uint32_t, Handler>> m_handlers;
    std::unique_ptr<krt::ModalSeam::Scope> m_seam;
};

template <class T = QWidget>
T& Control(QWidget& root, std::uint32_t id)
{
    T* control = root.findChild<T*>(QString::number(id));
    if (!control)
        throw std::runtime_error("no control " + std::to_string(id));
    return *control;
}
// Types the text into the edit and leaves it (its editingFinished).
void EnterText(QWidget& root, std::uint32_t id, const char* text);
// Chooses the entry with the data, as a click in the list does.
void Choose(QWidget& root, std::uint32_t id, const QVariant& data);
void ClickButton(QWidget& root, std::uint32_t id);
// The data of every entry of a combo.
std::vector<long long> EntryData(QWidget& root, std::uint32_t id);

} // namespace styles::test
