/*
 * Lets a test answer the modal dialogs and message boxes that open while it runs. SetUp installs a
 * callback that records a message's text and returns messageAnswer, or passes a dialog to the
 * handler registered for its template; anything unmatched is cancelled. TearDown removes the
 * callback before the document goes.
 */
#include "SeamFixture.h"

#include "support/QtApplication.h"

namespace options::test {

void SeamTest::SetUp()
{
    Document::SetUp();
    m_seam = std::make_unique<krt::ModalSeam::Scope>([this](krt::ModalRequest& request) -> int {
        switch (request.kind) {
        case krt::ModalRequest::Kind::MessageBox:
            messages.push_back(request.text.str());
            return messageAnswer;
        case krt::ModalRequest::Kind::Dialog:
            // Searched from the newest, so a later handler for a template takes over from an
            // earlier one.
            for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it)
                if (it->first == request.type)
                    return it->second(*static_cast<krt::GDlg*>(request.widget), request.round);
            return krt::id::Cancel;
        default:
            return krt::id::Cancel;
        }
    });
}

void SeamTest::TearDown()
{
    m_seam.reset();
    Document::TearDown();
}

void SeamTest::OnDialog(std::uint32_t templateId, DialogHandler handler)
{
    m_handlers.emplace_back(templateId, std::move(handler));
}

void Click(QWidget& root, std::uint32_t id)
{
    auto* button = Find<QAbstractButton>(root, id);
    // A missing button fails the test but returns from Click only; the caller carries on.
    ASSERT_TRUE(button) << id;
    button->click();
}

} // namespace options::test
