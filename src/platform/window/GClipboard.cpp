/*
 * Reads and writes the system clipboard through Qt's QClipboard and QMimeData, translating between
 * this program's format names and MIME types on the way. Only the name for plain text differs from
 * its MIME type; other names pass through unchanged. Each call fetches the clipboard afresh and
 * keeps no state here. Without an application object, reads find nothing and writes do nothing.
 */
#include "platform/window/GClipboard.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <algorithm>

namespace krt {
namespace {

constexpr std::string_view kTextMime = "text/plain";

QClipboard* Clipboard()
{
    // Qt's clipboard needs a live application object, so the callers must expect null here.
    return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
}

QString ToQt(std::string_view text)
{
    // The length is passed along because a string_view need not end in a zero.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::string GClipboard::MimeOf(std::string_view name)
{
    return name == kText ? std::string(kTextMime) : std::string(name);
}

std::string GClipboard::NameOf(std::string_view mime)
{
    return mime == kTextMime ? std::string(kText) : std::string(mime);
}

std::vector<ClipboardFormat> GClipboard::Formats()
{
    std::vector<ClipboardFormat> formats;
    QClipboard* clipboard = Clipboard();
    // The clipboard keeps ownership of this object: it is read here and not freed.
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return formats;
    for (const QString& mime : data->formats()) {
        const QByteArray bytes = data->data(mime);
        formats.push_back(
            {NameOf(mime.toStdString()), std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))});
    }
    return formats;
}

bool GClipboard::Has(std::string_view name)
{
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(ToQt(MimeOf(name)));
}

std::optional<std::string> GClipboard::Get(std::string_view name)
{
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    const QString mime = ToQt(MimeOf(name));
    // An absent format gives nullopt, while a present but empty one gives an empty string.
    if (!data || !data->hasFormat(mime))
        return std::nullopt;
    const QByteArray bytes = data->data(mime);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void GClipboard::Set(const std::vector<ClipboardFormat>& formats)
{
    QClipboard* clipboard = Clipboard();
    if (!clipboard)
        return;
    auto* data = new QMimeData();
    for (const ClipboardFormat& format : formats)
        data->setData(ToQt(MimeOf(format.name)),
                      QByteArray(format.bytes.data(), static_cast<qsizetype>(format.bytes.size())));
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    clipboard->setMimeData(data);
}

void GClipboard::SetText(const String& text)
{
    Set({{std::string(kText), text.str()}});
}

void GClipboard::Clear()
{
    if (QClipboard* clipboard = Clipboard())
        clipboard->clear();
}

} // namespace krt
