#include "DrawingFiles.h"

#include <platform/exchange/DxfVersions.h>
#include <platform/exchange/FileReaderInterfaces.h>

#include <QtCore/QStringList>

#if __has_include(<core/io/DrawingFiles.h>)
#include <core/io/DrawingFiles.h>
#define QUOR_HAS_DRAWING_FILES 1
#else
#define QUOR_HAS_DRAWING_FILES 0
#endif

namespace host {

namespace {

QString Text(const krt::String& text)
{
    return QString::fromUtf8(text.c_str());
}

[[maybe_unused]] QString Approximations(const qor::CFileReaderErrorDesc& desc)
{
    QStringList parts;
    for (const auto& [kind, count] : desc.Report().GetCounts())
        parts << QStringLiteral("%1: %2").arg(Text(kind)).arg(count);
    return parts.join(QStringLiteral(", "));
}

[[maybe_unused]] QString WriteFailure(qor::enumWriteDxfResult result)
{
    using R = qor::enumWriteDxfResult;
    switch (result) {
    case R::wdxfOk:
        return {};
    case R::wdxfCannotOpen:
        return QStringLiteral("Il file non può essere creato: la cartella non esiste o mancano i permessi.");
    case R::wdxfWriteFailed:
        return QStringLiteral("La scrittura non è riuscita (disco pieno?). Il file precedente è rimasto intatto.");
    case R::wdxfBadVersion:
        return QStringLiteral("La versione DXF richiesta non è disponibile.");
    case R::wdxfNothingToSave:
        return QStringLiteral("Non c'è nessun disegno da salvare.");
    }
    return QStringLiteral("Errore sconosciuto durante la scrittura.");
}

const QString kUnavailable = QStringLiteral("La lettura e la scrittura dei file DXF non sono disponibili.");

} // namespace

bool DrawingFilesAvailable()
{
    return QUOR_HAS_DRAWING_FILES;
}

FileOutcome ReadDrawing([[maybe_unused]] CQUOR& cad, [[maybe_unused]] const QString& path,
                        [[maybe_unused]] ReadMode mode)
{
#if QUOR_HAS_DRAWING_FILES
    qor::CFileDXFReaderErrorDesc desc;
    const QByteArray file = path.toUtf8();
    const bool ok =
        mode == ReadMode::Load ? LoadDXF(cad, file.constData(), 0, desc) : ImportDXF(cad, file.constData(), 0, desc);
    FileOutcome outcome{ok, {}, Approximations(desc)};
    if (!ok)
        outcome.reason = desc.HasError() ? Text(desc.GetMessage()) : QStringLiteral("Il file non è stato letto.");
    return outcome;
#else
    return {false, kUnavailable, {}};
#endif
}

FileOutcome WriteDrawing([[maybe_unused]] const CQUOR& cad, [[maybe_unused]] const QString& path,
                         [[maybe_unused]] bool selectionOnly)
{
#if QUOR_HAS_DRAWING_FILES
    const QByteArray file = path.toUtf8();
    const std::uint32_t flags = selectionOnly ? qor::exchangeflag::SelectionOnly : 0;
    const qor::enumWriteDxfResult result = SaveDXF(cad, file.constData(), qor::enumDxfVersion::dxf2018, flags, nullptr);
    return {result == qor::enumWriteDxfResult::wdxfOk, WriteFailure(result), {}};
#else
    return {false, kUnavailable, {}};
#endif
}

} // namespace host
