/*
 * Answers the modal requests of the code under test with what a test has prepared. SetUp extends
 * the base document with an active view and installs a callback that records message boxes, takes
 * file paths from the front of a queue and passes dialogs to the handlers that OnDialog registers.
 * The free functions press buttons by id and move text through files.
 */
#include "DialogFixture.h"

#include "support/QtApplication.h"

#include "core/api/ViewApi.h"

#include "platform/kit/Numbers.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace dialogs::test {
namespace {

// The controller's dialog command is protected; a test reaches it as a derived class would.
struct DialogCommand : CQUOR
{
    // Protected access demands that the address be taken through the derived type; the inherited
    // member can still be called on the fixture's own controller.
    static constexpr auto kExecute = &DialogCommand::executeDialog;
};

} // namespace

void DialogTest::SetUp()
{
    Document::SetUp();
    view.reset(CreateNewView(*quor, nullptr, nullptr, true, nullptr, nullptr, 0, true, false));
    view->resize(200, 150);
    quor->SetActiveView(view.get(), true);
    m_seam = std::make_unique<krt::ModalSeam::Scope>([this](krt::ModalRequest& request) -> int {
        switch (request.kind) {
        case krt::ModalRequest::Kind::MessageBox:
            messages.push_back(request.text.str());
            return messageAnswer;
        case krt::ModalRequest::Kind::FileDialog:
            if (m_files.empty())
                return krt::id::Cancel;
            request.text = m_files.front();
            m_files.erase(m_files.begin());
            return krt::id::Ok;
        case krt::ModalRequest::Kind::Dialog:
            // The latest handler of a template answers.
            for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it)
                if (it->first == request.type)
                    return it->second(*static_cast<krt::GDlg*>(request.widget), request.round);
            // A dialog without a handler is cancelled.
            return krt::id::Cancel;
        default:
            return 0;
        }
    });
}

void DialogTest::TearDown()
{
    // The callback captures this fixture, so it goes first; the view was made from the controller
    // and goes before the base tears down.
    m_seam.reset();
    view.reset();
    Document::TearDown();
}

void DialogTest::OnDialog(std::uint32_t templateId, DialogHandler handler)
{
    m_handlers.emplace_back(templateId, std::move(handler));
}

void DialogTest::ExecuteDialog(long id)
{
    ((*quor).*DialogCommand::kExecute)(id);
}

void Click(krt::GDlg& dialog, std::uint32_t id)
{
    auto* button = dialog.Control<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

std::string WriteTemp(const std::string& name, const std::string& text)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace dialogs::test
