#pragma once

#include "platform/kit/GModule.h"
#include "platform/kit/String.h"
#include "platform/window/Messages.h"

#include <QtWidgets/QDialog>

#include <cstdint>

class QDialogButtonBox;

namespace krt {

// The dialog base: a Qt dialog with a layout, run modally (doModal) or modeless (doModeless).
// - A modal run returns its end code: id::Ok (1) after OnOK, id::Cancel (2) after OnCancel (Escape, the
//   close button), or any code given to EndDialog. The object outlives the run: its fields can be read after
//   it, and it can be run again (OnInitDialog then runs again; setupWindow runs once, when first shown).
// - Enter runs the OK path and Escape the Cancel path (unless the focused control takes the key itself: a
//   button, a multi-line edit). The OK path first stores the focused edit (its editingFinished signal), so a
//   value typed and confirmed with Enter is not lost; the Cancel path stores nothing and the edit's signals stay
//   quiet while the dialog closes.
// - Every modal run goes through the modal seam (ModalSeam): a test answers it without blocking.
// A control's object name is its numeric id as text, so that tests and ids find it (Control, SetControlId).
class GDlg : public QDialog, public GMsgTarget
{
public:
    explicit GDlg(QWidget* parent = nullptr, std::uint32_t templateId = 0, const GModule& module = GModule::Library());
    ~GDlg() override;

    int doModal();
    bool doModeless();
    void EndDialog(int code);
    // The code of the last end, 0 before any.
    int EndCode() const noexcept { return m_endCode; }
    bool IsRunningModal() const noexcept { return m_modal; }

    std::uint32_t TemplateId() const noexcept { return m_templateId; }
    const GModule& Module() const noexcept { return *m_module; }
    String LoadString(std::uint32_t id) const { return m_module->loadString(id); }

    // The OK and Cancel paths as Enter, Escape and the buttons run them.
    void RunOk();
    void RunCancel();
    // Stores the focused edit (emits its editingFinished) when it changed since it was last stored.
    void StoreFocusedEdit();

    // The standard OK / Cancel buttons ("OK", "Annulla"), ids 1 and 2, wired to the two paths. They take no
    // focus, so clicking Cancel does not make the focused edit store its text.
    QDialogButtonBox* CreateOkCancel();

    // Controls by id: the child whose object name is the id.
    static void SetControlId(QWidget* control, std::uint32_t id);
    QWidget* Control(std::uint32_t id) const;
    template <class T>
    T* Control(std::uint32_t id) const
    {
        return qobject_cast<T*>(Control(id));
    }
    String GetItemText(std::uint32_t id) const;

    int messageBox(const String& text, const String& caption = {}, std::uint32_t type = mb::Ok);
    int messageBox(std::uint32_t textId, std::uint32_t captionId, std::uint32_t type = mb::Ok);

    // Hooks. OnInitDialog runs at the start of every run (after setupWindow the first time); returning true lets
    // the dialog put the focus on its first control. OnOK and OnCancel end the dialog with 1 and 2 by default;
    // an override that finds a bad value shows a message and returns without ending.
    virtual void setupWindow() {}
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(id::Ok); }
    virtual void OnCancel() { EndDialog(id::Cancel); }

    bool PreTranslateMessage(GMsg& msg) override;

    // Qt's entry points all lead to the two paths.
    void accept() override { RunOk(); }
    void reject() override { RunCancel(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Initialise();
    QWidget* FirstFocusable() const;

    std::uint32_t m_templateId;
    const GModule* m_module;
    int m_endCode = 0;
    bool m_modal = false;
    bool m_ended = false;
    bool m_setUp = false;
    bool m_focusFirst = true;
};

} // namespace krt
