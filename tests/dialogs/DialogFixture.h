#pragma once

// A document with one view, for driving the library's dialogs through the modal seam by control id.

#include "core/ControllerFixture.h"
#include "platform/window/GDlg.h"
#include "platform/window/ModalSeam.h"
#include "view/CQUORView.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dialogs::test {

// Every modal thing the code opens is answered by the latest handler of its kind (and template id for
// dialogs); message boxes are recorded and answered with `messageAnswer`.
class DialogTest : public Document
{
protected:
    void SetUp() override;
    void TearDown() override;

    using DialogHandler = std::function<int(krt::GDlg& dialog, int round)>;
    // Answers dialogs of the template (0: the sheet) with the handler, from now on.
    void OnDialog(std::uint32_t templateId, DialogHandler handler);
    // The next file dialogs answer these paths, in order (none left: cancelled).
    void AnswerFiles(std::vector<std::string> paths) { m_files = std::move(paths); }
    // Runs a dialog command as the controller does.
    void ExecuteDialog(long id);

    std::vector<std::string> messages;
    int messageAnswer = krt::id::Ok;
    // A real view of the document, active, so that dialogs have their parent and picks their view.
    std::unique_ptr<CQUORView> view;

private:
    std::vector<std::pair<std::uint32_t, DialogHandler>> m_handlers;
    std::vector<std::string> m_files;
    std::unique_ptr<krt::ModalSeam::Scope> m_seam;
};

// Clicks the button with this id.
void Click(krt::GDlg& dialog, std::uint32_t id);
// A control found by id anywhere under the widget.
template <class T>
T* Find(QWidget& root, std::uint32_t id)
{
    return root.findChild<T*>(QString::number(id));
}
// Writes a text file (UTF-8) in the test's temporary folder; returns its path.
std::string WriteTemp(const std::string& name, const std::string& text);
std::string ReadFile(const std::string& path);

} // namespace dialogs::test
