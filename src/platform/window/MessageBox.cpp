/*
 * Builds message boxes and popup menus from the engine's mb:: types and ids and runs them through
 * ModalSeam::Run, which either shows them or lets an installed answerer decide. A type is taken
 * apart with its masks into a button set, an icon, a default button and, for an empty caption, a
 * title. The button pressed is mapped back to an id:: answer through kAnswers. Qt's Italian texts
 * are installed on the way, before a box is built.
 */
#include "platform/window/MessageBox.h"

#include "platform/kit/CStringLoader.h"
#include "platform/window/ModalSeam.h"

#include <QtCore/QLibraryInfo>
#include <QtCore/QTranslator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <iterator>
#include <vector>

namespace krt {
namespace {

struct TitleRow
{
    std::uint32_t icon;
    std::uint32_t stringId; // 0: the window layer's own text
    const char* text;
};

// The last row is the fallback and has to stay last: DefaultMessageTitle stops its search there
// without comparing the icon.
constexpr TitleRow kTitles[] = {
    {mb::IconError, 10339, "Errore"},
    {mb::IconWarning, 10334, "Avvertimento"},
    {0, 0, "Attenzione"},
};

struct ButtonRow
{
    QMessageBox::StandardButton button;
    int answer;
};

// Has a row for each button that ButtonsOf can return. A button added there without a row here
// would be answered as id::Cancel.
constexpr ButtonRow kAnswers[] = {
    {QMessageBox::Ok, id::Ok},       {QMessageBox::Cancel, id::Cancel}, {QMessageBox::Abort, id::Abort},
    {QMessageBox::Retry, id::Retry}, {QMessageBox::Ignore, id::Ignore}, {QMessageBox::Yes, id::Yes},
    {QMessageBox::No, id::No},
};

// The buttons of each mb:: button set, in their order on the box (the default button counts in this order).
std::vector<QMessageBox::StandardButton> ButtonsOf(std::uint32_t type)
{
    switch (type & mb::ButtonsMask) {
    case mb::OkCancel:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case mb::AbortRetryIgnore:
        return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case mb::YesNoCancel:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case mb::YesNo:
        return {QMessageBox::Yes, QMessageBox::No};
    case mb::RetryCancel:
        return {QMessageBox::Retry, QMessageBox::Cancel};
    // mb::Ok lands here, and so do values without a set of their own, such as 0x6, so the list is
    // never empty.
    default:
        return {QMessageBox::Ok};
    }
}

QMessageBox::Icon IconOf(std::uint32_t type)
{
    // The icon is a value within the mask, not a set of bits: IconWarning (0x30) equals IconError
    // | IconQuestion, so testing single bits would confuse them.
    switch (type & mb::IconMask) {
    case mb::IconError:
        return QMessageBox::Critical;
    case mb::IconQuestion:
        return QMessageBox::Question;
    case mb::IconWarning:
        return QMessageBox::Warning;
    case mb::IconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int AnswerOf(QMessageBox::StandardButton button)
{
    const auto it = std::find_if(std::begin(kAnswers), std::end(kAnswers),
                                 [&](const ButtonRow& row) { return row.button == button; });
    return it == std::end(kAnswers) ? id::Cancel : it->answer;
}

// The length is passed along, so the conversion does not stop at a zero byte inside the text.
QString ToQt(const String& text)
{
    return QString::fromUtf8(text.c_str(), static_cast<qsizetype>(text.Size()));
}

} // namespace

String DefaultMessageTitle(std::uint32_t type)
{
    const std::uint32_t icon = type & mb::IconMask;
    // The search ends one row early, so a miss leaves the iterator on the last row instead of past
    // the table, and it can be read below. IconQuestion and IconInformation both end up there.
    const auto it =
        std::find_if(std::begin(kTitles), std::end(kTitles) - 1, [&](const TitleRow& row) { return row.icon == icon; });
    if (it->stringId != 0) {
        String text;
        // A string that is missing or empty in the library falls through to the row's built-in
        // text.
        if (CStringLoader::Library().LoadStr(it->stringId, text) && !text.IsEmpty())
            return text;
    }
    return it->text;
}

int MessageBox(QWidget* parent, const String& text, const String& caption, std::uint32_t type)
{
    // Comes before the box is built, so that its standard buttons are created with the translator
    // in place.
    InstallQtItalianTranslations();
    const String title = caption.IsEmpty() ? DefaultMessageTitle(type) : caption;
    const std::vector<QMessageBox::StandardButton> buttons = ButtonsOf(type);
    QMessageBox::StandardButtons set;
    for (const QMessageBox::StandardButton button : buttons)
        set |= button;
    QMessageBox box(IconOf(type), ToQt(title), ToQt(text), set, parent);
    // The default button is a zero-based index in bits 8..11: DefButton2 (0x100) gives 1. The
    // clamp below turns an index past the set into its last button, so with Ok alone that 1
    // becomes 0.
    const std::size_t defaultIndex = (type & mb::DefButtonMask) >> 8;
    box.setDefaultButton(buttons[std::min(defaultIndex, buttons.size() - 1)]);

    ModalRequest request;
    request.kind = ModalRequest::Kind::MessageBox;
    request.widget = &box;
    request.text = text;
    request.caption = title;
    request.type = type;
    return ModalSeam::Run(request, [&] {
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        // No clicked button means the box was closed without one.
        return clicked ? AnswerOf(box.standardButton(clicked)) : id::Cancel;
    });
}

int MessageBox(QWidget* parent, std::uint32_t textId, std::uint32_t captionId, std::uint32_t type)
{
    const CStringLoader& strings = CStringLoader::Library();
    return MessageBox(parent, strings.LoadStr(textId), captionId ? strings.LoadStr(captionId) : String(), type);
}

int TrackPopupMenu(QMenu& menu, QPoint screenPoint)
{
    ModalRequest request;
    request.kind = ModalRequest::Kind::PopupMenu;
    request.widget = &menu;
    request.screenPoint = screenPoint;
    return ModalSeam::Run(request, [&] {
        // The request carries the point in device pixels, while QMenu::exec takes scaled
        // coordinates: at a ratio of 1.5, x = 300 opens at 200. An answerer sees the undivided
        // point.
        const double ratio = menu.devicePixelRatioF();
        QAction* chosen = menu.exec(QPoint(qRound(screenPoint.x() / ratio), qRound(screenPoint.y() / ratio)));
        return chosen ? chosen->data().toInt() : 0;
    });
}

bool InstallQtItalianTranslations()
{
    // Set only after a successful load, so a call made before the application exists, or one whose
    // load fails, leaves it null and the next call tries again.
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    auto* candidate = new QTranslator(application);
    if (!candidate->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete candidate;
        return false;
    }
    QCoreApplication::installTranslator(candidate);
    translator = candidate;
    return true;
}

} // namespace krt
