/*
 * Moves whole drawings between files and a document by driving the exchange layer's DXF and DWG
 * readers and writers. The four read functions share one template, where the type of the error
 * description picks the format and a flag picks import or load. A read goes from the path to the
 * progress dialog, then to the reader; only after success do the settings of a load and the resync
 * reach the document. The save functions collect the entities and a snapshot of the document's
 * settings, then hand both to the writer with the chosen reference system.
 */
#include "core/io/DrawingFiles.h"

#include "core/CQUOR.h"
#include "core/CQUORVars.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentApi.h"
#include "core/io/DrawingImages.h"
#include "core/io/FaultMessages.h"
#include "core/io/ILoadProgress.h"
#include "core/io/SystemVarsExchange.h"
#include "platform/exchange/DwgEntryPoints.h"
#include "platform/exchange/DxfEntryPoints.h"
#include "platform/model/data/CData.h"
#include "resources/strings/Str.h"

#include <filesystem>

namespace {

// One read of a drawing file into the document, watched by the load progress dialog: on success a load takes
// the file's system variables, on failure the dialog stays until the user has read why.
template <class ErrorDesc>
bool ReadDrawing(CQUOR& cad, const char* path, bool load, std::uint32_t flags, ErrorDesc& errorDesc)
{
    // The description belongs to the caller and may hold an earlier failure, and the fault tested
    // after the read must come from this one.
    errorDesc.Clear();
    if (!path || !*path) {
        errorDesc.SetError(0, qor::LoadStr(qor::Str::NoDrawingFile));
        return false;
    }
    const std::filesystem::path file(path);
    std::unique_ptr<ILoadProgress> progress = CreateLoadProgress(krt::String(file.filename().string()));
    // Stands in when there is no dialog, so the readers get a valid logger either way. It must be
    // declared before the reference that may bind to it and live as long.
    qor::CFileReaderMessageLoggerEmpty nobody;
    qor::IFileReaderMessageLogger& logger = progress ? static_cast<qor::IFileReaderMessageLogger&>(*progress) : nobody;
    qor::CData& data = *cad.GetData();
    qor::CACADSystemVars vars;
    bool ok = false;
    // Settled at compile time: the two formats take different error descriptions, so the branch
    // not chosen would not compile for this type.
    if constexpr (std::is_same_v<ErrorDesc, qor::CFileDXFReaderErrorDesc>) {
        const qor::CFileStdLib stream(file, qor::CFileStdLib::modeRead);
        // For /jobs/a/plan.dxf the images are looked for from /jobs/a. The opener lives only in
        // this block, for the length of the read.
        CDrawingImageOpener images(file.parent_path(), CSystemVars::GetInstance().GetEnableImageMulti());
        ok = load ? qor::LoadDXF(data, vars, stream, flags, errorDesc, logger, &images)
                  : qor::ImportDXF(data, stream, flags, errorDesc, logger, &images);
    } else {
        // Without a dialog there is nobody to ask, and the reader gets a null password request.
        qor::IFileReaderPasswordRequest* password = progress ? &progress->GetPasswordRequest() : nullptr;
        ok = load ? qor::LoadDWG(data, vars, path, flags, errorDesc, logger, password)
                  : qor::ImportDWG(data, path, flags, errorDesc, logger, password);
    }
    if (ok) {
        // An import never fills vars, so applying them is left to a load; the settings go in
        // before the resync.
        if (load)
            ApplyDocumentSystemVars(cad, vars);
        cad.ResyncData();
    } else {
        // The library's own readers hand up their fault for the engine to word; an outside codec has told its own.
        if (errorDesc.GetFault())
            logger.OnMessage(qor::IFileReaderMessageLogger::MessageKind::Error, qor::ReadErrorMessage(errorDesc));
        // The wait comes after the message is logged, so the user can still read it. Its answer
        // changes nothing, as the read has failed either way.
        if (progress)
            progress->WaitForClose();
    }
    return ok;
}

// What a save writes: the selection with flag 4, else every entity of the document (gathered into `all`).
const qor::CEntCollection& EntitiesToSave(const CQUOR& cad, std::uint32_t flags, qor::CEntCollection& all)
{
    // The result refers to the document's own selection here, and the caller's collection stays
    // empty.
    if ((flags & qor::exchangeflag::SelectionOnly) != 0)
        return GetSelectedEntCollection(cad);
    qor::GetEntireEntCollection(*cad.GetData(), all);
    return all;
}

} // namespace

bool ImportDXF(CQUOR& cad, const char* path, std::uint32_t flags, qor::CFileDXFReaderErrorDesc& errorDesc)
{
    return ReadDrawing(cad, path, false, flags, errorDesc);
}

bool LoadDXF(CQUOR& cad, const char* path, std::uint32_t flags, qor::CFileDXFReaderErrorDesc& errorDesc)
{
    return ReadDrawing(cad, path, true, flags, errorDesc);
}

bool ImportDWG(CQUOR& cad, const char* path, std::uint32_t flags, qor::CFileDWGReaderErrorDesc& errorDesc)
{
    return ReadDrawing(cad, path, false, flags, errorDesc);
}

bool LoadDWG(CQUOR& cad, const char* path, std::uint32_t flags, qor::CFileDWGReaderErrorDesc& errorDesc)
{
    return ReadDrawing(cad, path, true, flags, errorDesc);
}

qor::enumWriteDxfResult SaveDXF(const CQUOR& cad, const char* path, qor::enumDxfVersion version, std::uint32_t flags,
                                const krt::geom::CRightRefSys* refSys)
{
    if (!path || !*path)
        return qor::enumWriteDxfResult::wdxfCannotOpen;
    // Declared here because the reference below may point into it, so it has to outlive the write.
    qor::CEntCollection all;
    const qor::CEntCollection& entities = EntitiesToSave(cad, flags, all);
    const qor::CACADSystemVars vars = GetDocumentSystemVars(cad);
    const qor::CFileStdLib file(path, qor::CFileStdLib::modeWrite);
    // The whole data is passed even when only the selection is written; entities alone narrows
    // what is saved.
    return qor::SaveDXF(file, version, refSys, flags, *cad.GetData(), vars, entities);
}

qor::enumWriteDxfResult SaveDXF(const CQUOR& cad, const char* path, qor::enumDxfVersion version, std::uint32_t flags)
{
    // The address of a reference is never null, so this form does not reach the world case; pass a
    // null refSys to the other overload for that.
    return SaveDXF(cad, path, version, flags, &cad.GetVars().GetCurUcsRefSys());
}

qor::enumWriteDwgResult SaveDWG(const CQUOR& cad, const char* path, qor::enumDwgVersion version, std::uint32_t flags,
                                const krt::geom::CRightRefSys* refSys)
{
    if (!path || !*path)
        return qor::enumWriteDwgResult::wdwgCannotOpen;
    qor::CEntCollection all;
    const qor::CEntCollection& entities = EntitiesToSave(cad, flags, all);
    const qor::CACADSystemVars vars = GetDocumentSystemVars(cad);
    // The DWG writer gets the path itself, while the DXF one is given a file already opened for
    // writing.
    return qor::SaveDWG(path, version, refSys, flags, *cad.GetData(), vars, entities);
}

qor::enumWriteDwgResult SaveDWG(const CQUOR& cad, const char* path, qor::enumDwgVersion version, std::uint32_t flags)
{
    return SaveDWG(cad, path, version, flags, &cad.GetVars().GetCurUcsRefSys());
}
