/*
 * Reads and writes DXF files through the library and turns its results into a FileOutcome with
 * Italian text for the person at the program. ReadDrawing has the library fill an error
 * description, from which come both the failure reason and the list of approximations;
 * WriteDrawing maps a result code to its message. Nothing is kept here between calls: the document
 * passed in carries the drawing.
 */
#include "DrawingFiles.h"

#include <platform/exchange/DxfVersions.h>
#include <platform/exchange/FileReaderInterfaces.h>

#include <QtCore/QStringList>

#include <core/io/DrawingFiles.h>
#include <core/io/FaultMessages.h>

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
    // Reached for a value without a case above, since the switch has no default.
    return QStringLiteral("Errore sconosciuto durante la scrittura.");
}

} // namespace

FileOutcome ReadDrawing(CQUOR& cad, const QString& path, ReadMode mode)
{
    qor::CFileDXFReaderErrorDesc desc;
    const QByteArray file = path.toUtf8();
    const bool ok =
        mode == ReadMode::Load ? LoadDXF(cad, file.constData(), 0, desc) : ImportDXF(cad, file.constData(), 0, desc);
    // The counts become text whether or not the read succeeded.
    FileOutcome outcome{ok, {}, Approximations(desc)};
    // A failure without a description of its own gets a general sentence instead of an empty
    // reason.
    if (!ok)
        outcome.reason =
            desc.HasError() ? Text(qor::ReadErrorMessage(desc)) : QStringLiteral("Il file non è stato letto.");
    return outcome;
}

FileOutcome WriteDrawing(const CQUOR& cad, const QString& path, bool selectionOnly)
{
    const QByteArray file = path.toUtf8();
    const std::uint32_t flags = selectionOnly ? qor::exchangeflag::SelectionOnly : 0;
    const qor::enumWriteDxfResult result = SaveDXF(cad, file.constData(), qor::enumDxfVersion::dxf2018, flags, nullptr);
    // WriteFailure gives an empty text for wdxfOk, so a successful write carries no reason.
    return {result == qor::enumWriteDxfResult::wdxfOk, WriteFailure(result), {}};
}

} // namespace host
