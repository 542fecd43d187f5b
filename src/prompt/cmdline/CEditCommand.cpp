#include "prompt/cmdline/CEditCommand.h"

#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "platform/window/GFocus.h"
#include "platform/window/GInput.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"

#include <QtCore/QMimeData>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollBar>

#include <utility>

namespace {

using namespace krt;

QString ToQt(const krt::String& text)
{
    return QString::fromUtf8(text.c_str(), static_cast<qsizetype>(text.Size()));
}

krt::String FromQt(const QString& text)
{
    return krt::String(text.toUtf8().toStdString());
}

// Field positions are UTF-16 units; the protocol counts characters.
std::uint32_t CharactersBefore(const QString& text, int position)
{
    return static_cast<std::uint32_t>(QStringView(text).left(position).toUcs4().size());
}

// Every key-down reaches the host's sink first (the active view's, or the controller's without a view); with
// no document, or when the sink refuses, the key is kept from the edit.
bool HostTakesKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    CQUOR* controller = CPromptInterface::GetInstance().GetController();
    if (!controller)
        return false;
    CQUORView* view = controller->GetActiveView();
    IEventNotify& sink = view ? view->GetEventNotify() : controller->GetEventNotify();
    return sink.OnKeyDown(view, controller->GetActiveOperation(), key, repeat, flags);
}

} // namespace

// The text field inside the edit: it refuses what would touch the prompt before Qt edits, and as a last guard
// restores the text when an edit (a drop, an input method) changed the prompt after all.
class CEditCommand::CField final : public QPlainTextEdit
{
public:
    explicit CField(CEditCommand& owner) : QPlainTextEdit(&owner), m_owner(owner)
    {
        setUndoRedoEnabled(false);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAcceptDrops(true);
        setContextMenuPolicy(Qt::NoContextMenu);
        setTabChangesFocus(false);
        document()->setDocumentMargin(1);
        connect(this, &QPlainTextEdit::textChanged, this, [this] { Guard(); });
    }

    // Puts a text in without the guard (the prompt itself is being replaced).
    void SetTextUnguarded(const QString& text)
    {
        m_setting = true;
        setPlainText(text);
        m_setting = false;
        m_good = text;
        MoveCaretToEnd();
    }
    void MoveCaretToEnd()
    {
        QTextCursor cursor = textCursor();
        cursor.movePosition(QTextCursor::End);
        setTextCursor(cursor);
        ensureCursorVisible();
    }
    int Caret() const { return textCursor().position(); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!isEnabled())
            return;
        const QTextCursor cursor = textCursor();
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        const QString text = event->text();
        const bool backspace = event->key() == Qt::Key_Backspace;
        const bool forward = event->key() == Qt::Key_Delete || event->matches(QKeySequence::Cut) ||
                             event->matches(QKeySequence::DeleteEndOfWord) ||
                             event->matches(QKeySequence::DeleteEndOfLine);
        const bool backward = backspace || event->matches(QKeySequence::DeleteStartOfWord);
        const bool paste = event->matches(QKeySequence::Paste);
        const bool typing = !text.isEmpty() && text.at(0).isPrint();
        // Enter and Space ended the line at their key-down; they never become text.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space ||
            event->key() == Qt::Key_Tab || event->key() == Qt::Key_Escape)
            return;
        if ((typing || paste || forward || backward) && m_owner.TouchesPositions(start, end, backward))
            return;
        if (typing &&
            CharactersBefore(toPlainText(), static_cast<int>(toPlainText().size())) - (end - start) >= kTextLimit)
            return;
        QPlainTextEdit::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_owner.m_keyboardGiven = true;
        // The caret cannot be put into the prompt.
        if (event->button() == Qt::LeftButton &&
            cursorForPosition(event->position().toPoint()).position() < m_owner.PromptEnd())
            return;
        QPlainTextEdit::mousePressEvent(event);
    }
    // The line takes plain text only, and nothing at all from a clipboard without text.
    void insertFromMimeData(const QMimeData* source) override
    {
        const QTextCursor cursor = textCursor();
        if (m_owner.TouchesPositions(cursor.selectionStart(), cursor.selectionEnd(), false))
            return;
        if (source && source->hasText())
            insertPlainText(source->text());
    }
    void focusInEvent(QFocusEvent* event) override
    {
        // Only a click is the user's choice: Qt also moves the focus along the tab chain when a focused window
        // goes, and the line hands it over for the keys it shows.
        if (event->reason() == Qt::MouseFocusReason)
            m_owner.m_keyboardGiven = true;
        QPlainTextEdit::focusInEvent(event);
        if (m_owner.m_caretToEndOnFocus)
            MoveCaretToEnd();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        // Another window or a popup that takes the keyboard for a while gives it back as it was.
        const Qt::FocusReason reason = event->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_owner.m_keyboardGiven = false;
        QPlainTextEdit::focusOutEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        QPlainTextEdit::leaveEvent(event);
        m_owner.OnFieldLeave();
    }
    void enterEvent(QEnterEvent* event) override
    {
        QPlainTextEdit::enterEvent(event);
        m_owner.m_mouseLeft = false;
    }

private:
    // Any change that altered the prompt is undone; a line longer than the limit is cut back.
    void Guard()
    {
        if (m_setting)
            return;
        const QString now = toPlainText();
        const int promptEnd = m_owner.PromptEnd();
        const bool promptKept =
            m_owner.m_noProtection || QStringView(now).left(promptEnd) == QStringView(m_good).left(promptEnd);
        if (promptKept && now.toUcs4().size() <= static_cast<qsizetype>(kTextLimit)) {
            m_good = now;
        } else {
            const int caret = std::min(Caret(), static_cast<int>(m_good.size()));
            m_setting = true;
            setPlainText(m_good);
            m_setting = false;
            QTextCursor cursor = textCursor();
            cursor.setPosition(std::max(caret, promptEnd));
            setTextCursor(cursor);
        }
        if (m_owner.m_onTextChanged)
            m_owner.m_onTextChanged();
    }

    CEditCommand& m_owner;
    QString m_good;
    bool m_setting = false;
};

CEditCommand::CEditCommand(krt::GWnd* parent, int lineHeight, bool noProtection)
    : krt::GWnd(parent), m_noProtection(noProtection), m_lineHeight(lineHeight), m_field(new CField(*this))
{
    setFocusProxy(m_field);
}

// The field goes first, while its owner is whole: the keyboard and the mouse it loses as it goes are told to the
// owner.
CEditCommand::~CEditCommand()
{
    delete std::exchange(m_field, nullptr);
}

QPlainTextEdit& CEditCommand::Field() const noexcept
{
    return *m_field;
}

void CEditCommand::SetPromptText(const krt::String& text, std::uint32_t promptLength)
{
    m_promptText = text;
    m_promptLength = promptLength == 0 ? static_cast<std::uint32_t>(text.Length()) : promptLength;
    m_field->SetTextUnguarded(ToQt(text));
}

krt::String CEditCommand::GetText() const
{
    return FromQt(m_field->toPlainText());
}

int CEditCommand::PromptEnd() const
{
    // The UTF-16 position after the first promptLength characters.
    const QString text = m_field->toPlainText();
    const QList<uint> ucs = text.toUcs4();
    const auto n = std::min<qsizetype>(m_promptLength, ucs.size());
    return static_cast<int>(QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs.constData()), n).size());
}

bool CEditCommand::TouchesPrompt(std::uint32_t start, std::uint32_t end, bool back) const noexcept
{
    if (m_noProtection)
        return false;
    if (start != end)
        return start < m_promptLength;
    return back ? start <= m_promptLength : start < m_promptLength;
}

bool CEditCommand::TouchesPositions(int start, int end, bool back) const
{
    const QString text = m_field->toPlainText();
    return TouchesPrompt(CharactersBefore(text, start), CharactersBefore(text, end), back);
}

int CEditCommand::GetLineCount() const
{
    const QTextBlock block = m_field->document()->firstBlock();
    int lines = 0;
    for (QTextBlock b = block; b.isValid(); b = b.next())
        lines += b.layout() ? std::max(1, b.layout()->lineCount()) : 1;
    return std::max(1, lines);
}

bool CEditCommand::HasKeyboard() const
{
    return krt::GFocus::Current() == m_field;
}

void CEditCommand::TakeFocus()
{
    if (HasKeyboard())
        return;
    m_previousFocus = krt::GFocus::Current();
    krt::GFocus::Set(m_field);
    m_field->MoveCaretToEnd();
}

bool CEditCommand::OnCommandKey(std::uint8_t key)
{
    // A disabled edit takes no key but the two that end or cancel the line.
    if (!isEnabled() && key != vk::Return && key != vk::Escape)
        return true;
    if (key == vk::Return || key == vk::Tab || key == vk::Space || key == vk::Escape) {
        if (m_previousFocus) {
            const QPointer<QWidget> previous = std::exchange(m_previousFocus, nullptr);
            krt::GFocus::Set(previous);
        }
        krt::String text = GetText();
        CPromptInterface::GetInstance().OnLineKey(this, text, key == vk::Escape);
        return true;
    }
    return FilterKey(key);
}

bool CEditCommand::FilterKey(std::uint32_t key)
{
    if (!isEnabled() || key == vk::Return || key == vk::Space)
        return true;
    switch (key) {
    case vk::Home: {
        QTextCursor cursor = m_field->textCursor();
        cursor.setPosition(PromptEnd());
        m_field->setTextCursor(cursor);
        m_field->ensureCursorVisible();
        return true;
    }
    case vk::Back:
    case vk::Left: {
        const QTextCursor cursor = m_field->textCursor();
        const bool selection = cursor.hasSelection() && key == vk::Back;
        return !m_noProtection && !selection && cursor.position() <= PromptEnd();
    }
    case vk::Up:
    case vk::Down: {
        const QPointer<CEditCommand> alive(this);
        CPromptInterface::GetInstance().RecallHistory(key == vk::Up ? -1 : 1);
        if (alive)
            TakeFocus();
        return true;
    }
    default:
        return false;
    }
}

bool CEditCommand::OfferKeyToHost(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    return HostTakesKey(key, repeat, flags);
}

bool CEditCommand::PreTranslateMessage(krt::GMsg& msg)
{
    // Only the field's own key-downs: messages sent to the edit come with no hook.
    if (msg.message != wm::KeyDown || msg.window == this)
        return false;
    const auto key = static_cast<std::uint32_t>(msg.wParam);
    const auto flags = static_cast<std::uint32_t>(msg.lParam);
    if (!OfferKeyToHost(key, 1, flags))
        return true;
    if (key == vk::Shift)
        return false;
    TakeFocus();
    return OnCommandKey(static_cast<std::uint8_t>(key));
}

void CEditCommand::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    (void)repeat, (void)flags;
    if (key == vk::Shift)
        return;
    const QPointer<CEditCommand> alive(this);
    TakeFocus();
    if (!OnCommandKey(static_cast<std::uint8_t>(key)) && alive)
        krt::GInput::SendKeyMessage(*m_field, wm::KeyDown, key);
}

void CEditCommand::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (key != vk::Shift)
        return;
    // An operation sees Shift released also while the command line has the keyboard.
    if (CQUOR* controller = CPromptInterface::GetInstance().GetController())
        if (CQUORView* view = controller->GetActiveView())
            view->sendMessage(wm::KeyUp, key, static_cast<std::intptr_t>(repeat | flags));
}

void CEditCommand::OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags)
{
    (void)repeat, (void)flags;
    TakeFocus();
    if (!isEnabled() || character == '\r' || character == ' ')
        return;
    if (character == vk::Back) {
        if (FilterKey(vk::Back))
            return;
    }
    krt::GInput::SendKeyMessage(*m_field, wm::Char, character);
}

void CEditCommand::OnSize(std::uint32_t type, int cx, int cy)
{
    (void)type, (void)cx, (void)cy;
    m_field->setGeometry(rect());
}

void CEditCommand::OnFieldLeave()
{
    if (m_mouseLeft)
        return;
    m_mouseLeft = true;
    CPromptInterface::GetInstance().FocusView();
}

// --- the history

namespace {

// The history's text view: it shows the selection and copies it, and gives the keyboard to its window.
class CHistoryView final : public QPlainTextEdit
{
public:
    explicit CHistoryView(krt::GWnd& owner) : QPlainTextEdit(&owner), m_owner(owner)
    {
        setReadOnly(true);
        setUndoRedoEnabled(false);
        setFocusPolicy(Qt::NoFocus);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        krt::GFocus::Set(&m_owner);
        QPlainTextEdit::mousePressEvent(event);
    }

private:
    krt::GWnd& m_owner;
};

QString HistoryText(const krt::String& text)
{
    return ToQt(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

CEditCommandHistory::CEditCommandHistory(krt::GWnd* parent, CEditCommand& edit)
    : krt::GWnd(parent), m_edit(&edit), m_view(new CHistoryView(*this))
{
    setFocusPolicy(Qt::ClickFocus);
}

CEditCommandHistory::~CEditCommandHistory() = default;

void CEditCommandHistory::AppendText(const krt::String& text)
{
    QTextCursor cursor(m_view->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(HistoryText(text));
    m_shownText += text.view();
    ScrollToEnd();
}

void CEditCommandHistory::SetWholeText(const krt::String& text)
{
    if (text == m_shownText) {
        ScrollToEnd();
        return;
    }
    if (m_spare && text == m_spareText) {
        std::swap(m_shownText, m_spareText);
        Show(m_spare);
        return;
    }
    auto* document = new QTextDocument(this);
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setDefaultFont(m_view->document()->defaultFont());
    document->setUndoRedoEnabled(false);
    document->setPlainText(HistoryText(text));
    m_spareText = std::exchange(m_shownText, text);
    Show(document);
}

void CEditCommandHistory::Show(QTextDocument* document)
{
    QTextDocument* shown = m_view->document();
    // The view deletes a document of its own when it is given another: the first one becomes this window's.
    shown->setParent(this);
    m_view->setDocument(document);
    if (m_spare != document)
        delete m_spare;
    m_spare = shown;
    ScrollToEnd();
}

krt::String CEditCommandHistory::GetText() const
{
    return FromQt(m_view->toPlainText());
}

void CEditCommandHistory::ScrollToEnd()
{
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
}

bool CEditCommandHistory::PreTranslateMessage(krt::GMsg& msg)
{
    if (msg.message != wm::KeyDown)
        return false;
    const auto key = static_cast<std::uint32_t>(msg.wParam);
    if (!HostTakesKey(key, 1, static_cast<std::uint32_t>(msg.lParam)))
        return true;
    if (key == vk::Escape) {
        CPromptInterface::GetInstance().OnKeyDown(key, 1, static_cast<std::uint32_t>(msg.lParam));
        return true;
    }
    return false;
}

void CEditCommandHistory::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (key != vk::Control)
        CPromptInterface::GetInstance().OnKeyDown(key, repeat, flags);
}

void CEditCommandHistory::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    (void)key, (void)repeat, (void)flags;
}

void CEditCommandHistory::OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags)
{
    if (character == 3) {
        m_view->copy();
        return;
    }
    CPromptInterface::GetInstance().OnChar(character, repeat, flags);
}

void CEditCommandHistory::OnSize(std::uint32_t type, int cx, int cy)
{
    (void)type, (void)cx, (void)cy;
    m_view->setGeometry(rect());
}
