#pragma once
// The drafting fixture with the property dialogs answered in turn: each dialog that opens is given to the next
// handler queued for its template (none left: cancelled); message boxes are recorded and answered OK.
#include "platform/window/GDlg.h"
#include "platform/window/ModalSeam.h"
#include "support/Drafting.h"
#include "support/ModelEntities.h"

#include <QtCore/QString>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Texts of the dialogs read as texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace qor::test {

class PropertyDialogs : public Drafting
{
protected:
    using Handler = std::function<int(krt::GDlg& dialog)>;

    void SetUp() override;
    void TearDown() override;

    // The next dialog of the template is answered by the handler.
    void Answer(std::uint32_t templateId, Handler handler);
    // An entity of the active drawing.
    template <class T>
    T* Add()
    {
        return AddNewEnt<T>(*DrawingData(), *ActiveDrawing());
    }
    // Selects the entities as a click would, then runs the command by its typed name.
    void Run(const std::string& command, std::initializer_list<qor::CEnt*> selected);

    qor::CData* DrawingData() const;
    qor::CDrawing* ActiveDrawing() const;
    std::size_t UndoSteps();

    std::vector<std::string> messages;
    std::vector<std::uint32_t> opened;

private:
    std::deque<std::pair<std::uint32_t, Handler>> m_handlers;
    std::unique_ptr<krt::ModalSeam::Scope> m_seam;
};

// The text of a control (an edit, a label, a button) by id.
QString Text(const krt::GDlg& dialog, std::uint32_t id);
// Types into an edit and leaves it, as Tab would.
void TypeInto(krt::GDlg& dialog, std::uint32_t id, const QString& text);
void Press(krt::GDlg& dialog, std::uint32_t id);
bool Enabled(const krt::GDlg& dialog, std::uint32_t id);
bool Checked(const krt::GDlg& dialog, std::uint32_t id);
void Check(krt::GDlg& dialog, std::uint32_t id, bool on);

} // namespace qor::test
