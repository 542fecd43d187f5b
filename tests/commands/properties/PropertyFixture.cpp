/*
 * Lets a test run a command whose modal dialogs are answered by code. Handlers are queued before
 * the command is typed; each modal request then comes to the callback installed in set-up, which
 * consumes the queue and fills the two logs the test checks afterwards. The free functions at the
 * end are for use inside a handler, on the dialog it receives.
 */
#include "PropertyFixture.h"

#include "core/CQUOR.h"
#include "core/api/PickZoomSelect.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace qor::test {

void PropertyDialogs::SetUp()
{
    Drafting::SetUp();
    m_seam = std::make_unique<krt::ModalSeam::Scope>([this](krt::ModalRequest& request) -> int {
        if (request.kind == krt::ModalRequest::Kind::MessageBox) {
            messages.push_back(request.text.str());
            return krt::id::Ok;
        }
        if (request.kind != krt::ModalRequest::Kind::Dialog)
            return 0;
        // Logged before the search, so a dialog that ends up cancelled for want of a handler is
        // listed too.
        opened.push_back(request.type);
        for (auto at = m_handlers.begin(); at != m_handlers.end(); ++at) {
            if (at->first != request.type)
                continue;
            // Copied and removed before the call: the handler may open another dialog, which
            // re-enters this callback and changes the queue, so the iterator must not be needed
            // any more. With handlers queued for 7, 9, 7, opening 9 leaves 7, 7.
            const Handler handler = at->second;
            m_handlers.erase(at);
            return handler(*static_cast<krt::GDlg*>(request.widget));
        }
        return krt::id::Cancel;
    });
}

void PropertyDialogs::TearDown()
{
    // The callback captures this fixture, so it goes before the base is torn down.
    m_seam.reset();
    Drafting::TearDown();
}

void PropertyDialogs::Answer(std::uint32_t templateId, Handler handler)
{
    m_handlers.emplace_back(templateId, std::move(handler));
}

qor::CData* PropertyDialogs::DrawingData() const
{
    return Doc().GetData();
}

qor::CDrawing* PropertyDialogs::ActiveDrawing() const
{
    return DrawingData()->GetDrawingManager().GetActiveDrawing(0);
}

void PropertyDialogs::Run(const std::string& command, std::initializer_list<qor::CEnt*> selected)
{
    for (qor::CEnt* ent : selected)
        NtfySelectedEnt(Doc(), ent);
    Drafting::Type(command + "⏎");
}

std::size_t PropertyDialogs::UndoSteps()
{
    return Transactions().GetNoUndo();
}

QString Text(const krt::GDlg& dialog, std::uint32_t id)
{
    QWidget* control = dialog.Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    return QStringLiteral("<no control %1>").arg(id);
}

void TypeInto(krt::GDlg& dialog, std::uint32_t id, const QString& text)
{
    auto* edit = dialog.Control<QLineEdit>(id);
    ASSERT_TRUE(edit) << id;
    edit->setText(text);
    // In Qt setText does not emit editingFinished, so slots waiting for it would not run.
    Q_EMIT edit->editingFinished();
}

void Press(krt::GDlg& dialog, std::uint32_t id)
{
    auto* button = dialog.Control<QAbstractButton>(id);
    ASSERT_TRUE(button) << id;
    // Qt ignores click on a disabled button.
    button->click();
}

bool Enabled(const krt::GDlg& dialog, std::uint32_t id)
{
    QWidget* control = dialog.Control(id);
    // A missing control also gives false.
    return control && control->isEnabled();
}

bool Checked(const krt::GDlg& dialog, std::uint32_t id)
{
    auto* button = dialog.Control<QAbstractButton>(id);
    return button && button->isChecked();
}

void Check(krt::GDlg& dialog, std::uint32_t id, bool on)
{
    auto* button = dialog.Control<QAbstractButton>(id);
    ASSERT_TRUE(button) << id;
    // Emits toggled on a change, but not clicked.
    button->setChecked(on);
}

} // namespace qor::test
