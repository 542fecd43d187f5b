#include "platform/window/GDlg.h"

#include "platform/window/GFocus.h"
#include "platform/window/InputRouter.h"
#include "platform/window/MessageBox.h"
#include "platform/window/ModalSeam.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

namespace krt {
namespace {

// How many times an answered dialog is asked again when an answer left it open (an OK its rules refused).
constexpr int kMaxAnswerRounds = 16;
// The end code of a modal run that never ended (the customary failure code of a modal run).
constexpr int kRunFailed = -1;
// Width a title bar takes beside its caption: the window's icon and its three buttons, with margins.
constexpr int kTitleBarRoom = 120;

} // namespace

GDlg::GDlg(QWidget* parent, std::uint32_t templateId, const GModule& module)
    : QDialog(parent), m_templateId(templateId), m_module(&module)
{
    InputRouter::Instance();
    if (templateId != 0)
        setObjectName(QString::number(templateId));
}

GDlg::~GDlg() = default;

void GDlg::Initialise()
{
    m_ended = false;
    if (!m_setUp) {
        m_setUp = true;
        setupWindow();
    }
    m_focusFirst = OnInitDialog();
}

QWidget* GDlg::FirstFocusable() const
{
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

void GDlg::showEvent(QShowEvent* event)
{
    // The caption stays readable: the window is at least as wide as its title in the title bar's bold face,
    // with room for the bar's icon and buttons.
    QFont bold = font();
    bold.setBold(true);
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(windowTitle()) + kTitleBarRoom;
    if (width() < titleWidth && maximumWidth() >= titleWidth)
        resize(titleWidth, height());
    QDialog::showEvent(event);
    QWidget* initial = m_focusFirst ? FirstFocusable() : focusWidget();
    if (!initial)
        initial = FirstFocusable();
    GFocus::Set(initial ? initial : this);
}

int GDlg::doModal()
{
    m_modal = true;
    m_endCode = 0;
    ModalRequest request;
    request.kind = ModalRequest::Kind::Dialog;
    request.widget = this;
    request.type = m_templateId;
    const int code = ModalSeam::Run(
        request,
        [&] {
            Initialise();
            request.caption = String(windowTitle().toStdString());
            if (!m_ended) {
                setModal(true);
                exec();
            }
            return m_endCode;
        },
        [&](const ModalSeam::Answerer& answer) {
            Initialise();
            request.caption = String(windowTitle().toStdString());
            if (!m_ended)
                show();
            for (int round = 0; !m_ended && round < kMaxAnswerRounds; ++round) {
                request.round = round;
                const int answered = answer(request);
                if (m_ended)
                    break;
                if (answered == id::Ok)
                    RunOk();
                else if (answered == id::Cancel)
                    RunCancel();
                else
                    EndDialog(answered);
            }
            if (!m_ended)
                EndDialog(kRunFailed);
            return m_endCode;
        });
    m_modal = false;
    return code;
}

bool GDlg::doModeless()
{
    m_modal = false;
    Initialise();
    if (!m_ended)
        show();
    return !m_ended;
}

void GDlg::EndDialog(int code)
{
    m_endCode = code;
    m_ended = true;
    // Closing moves the focus out of the focused edit: it must not store (or check) its text now.
    QSignalBlocker quiet(focusWidget());
    QDialog::done(code);
}

void GDlg::RunOk()
{
    StoreFocusedEdit();
    OnOK();
}

void GDlg::RunCancel()
{
    OnCancel();
}

void GDlg::StoreFocusedEdit()
{
    QWidget* focused = focusWidget();
    if (!focused || !isAncestorOf(focused))
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(focused)) {
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) {
            spin->interpretText();
            emit spin->editingFinished();
        } else if (edit->isModified()) {
            edit->setModified(false);
            emit edit->editingFinished();
        }
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(focused)) {
        spin->interpretText();
        emit spin->editingFinished();
    }
}

QDialogButtonBox* GDlg::CreateOkCancel()
{
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    SetControlId(ok, id::Ok);
    SetControlId(cancel, id::Cancel);
    for (QPushButton* button : {ok, cancel}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
    }
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { RunOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { RunCancel(); });
    return buttons;
}

void GDlg::SetControlId(QWidget* control, std::uint32_t id)
{
    control->setObjectName(QString::number(id));
}

QWidget* GDlg::Control(std::uint32_t id) const
{
    return findChild<QWidget*>(QString::number(id));
}

String GDlg::GetItemText(std::uint32_t id) const
{
    QWidget* control = Control(id);
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        text = edit->text();
    else if (auto* label = qobject_cast<QLabel*>(control))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        text = button->text();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        text = plain->toPlainText();
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        text = rich->toPlainText();
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        text = combo->currentText();
    else if (control)
        text = control->windowTitle();
    return String(text.toStdString());
}

int GDlg::messageBox(const String& text, const String& caption, std::uint32_t type)
{
    return MessageBox(this, text, caption, type);
}

int GDlg::messageBox(std::uint32_t textId, std::uint32_t captionId, std::uint32_t type)
{
    return MessageBox(this, m_module->loadString(textId), captionId ? m_module->loadString(captionId) : String(), type);
}

bool GDlg::PreTranslateMessage(GMsg& msg)
{
    if (msg.message != wm::KeyDown || (msg.wParam != vk::Return && msg.wParam != vk::Escape))
        return false;
    QWidget* focused = focusWidget();
    if (msg.wParam == vk::Escape) {
        RunCancel();
        return true;
    }
    // Enter belongs to a multi-line edit, and presses a focused push button; anywhere else, on a radio button
    // or a check box too, it is OK.
    if (qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QTextEdit*>(focused))
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(focused);
        button && !button->isCheckable() && isAncestorOf(button)) {
        button->click();
        return true;
    }
    RunOk();
    return true;
}

} // namespace krt
