/*
 * Connects the DXF reader and writer to files on disk. Import and load share one path that checks
 * the file's mode, reads all its bytes and passes them to the reader; they differ in whether
 * system variables are asked for. Saving builds the whole text in memory before the output is
 * opened, then commits it in one step and turns the outcome into a result code.
 */
#include "platform/exchange/DxfEntryPoints.h"

#include "platform/exchange/CDxfReader.h"
#include "platform/exchange/CDxfWriter.h"
#include "platform/kit/AtomicFile.h"

namespace qor {

namespace {

bool ReadDxf(CData& data, CACADSystemVars* vars, const CFileStdLib& file, CFileDXFReaderErrorDesc& errorDesc,
             IFileReaderMessageLogger& logger, IImageFileOpener* images)
{
    // Cleared first, so that a fault left from an earlier read is not taken for one of this file.
    errorDesc.Clear();
    const krt::String path(file.GetPath().string());
    if ((file.GetMode() & CFileStdLib::modeRead) == 0) {
        errorDesc.SetFault(FileReadFault(DrawingReadError::NotOpenForReading, path));
        return false;
    }
    krt::FileResult failure;
    const std::optional<std::string> bytes = file.ReadAll(failure);
    if (!bytes) {
        errorDesc.SetFault(FileReadFault(DrawingReadError::Unreadable, path, failure.reason));
        return false;
    }
    // The reader works on the bytes held above, which live until this function returns.
    CDxfReader reader(data, errorDesc, logger);
    reader.SetImageOpener(images);
    return reader.Read(*bytes, vars);
}

} // namespace

bool ImportDXF(CData& data, const CFileStdLib& file, std::uint32_t flags, CFileDXFReaderErrorDesc& errorDesc,
               IFileReaderMessageLogger& logger, IImageFileOpener* images)
{
    (void)flags;
    // Null variables mark an import; LoadDXF passes a real object instead.
    return ReadDxf(data, nullptr, file, errorDesc, logger, images);
}

bool LoadDXF(CData& data, CACADSystemVars& systemVars, const CFileStdLib& file, std::uint32_t flags,
             CFileDXFReaderErrorDesc& errorDesc, IFileReaderMessageLogger& logger, IImageFileOpener* images)
{
    (void)flags;
    // Read into a local first, so that a refused file leaves the caller's variables as they were.
    CACADSystemVars read;
    if (!ReadDxf(data, &read, file, errorDesc, logger, images))
        return false;
    systemVars = read;
    return true;
}

enumWriteDxfResult SaveDXF(const CFileStdLib& file, enumDxfVersion version, const krt::geom::CRightRefSys* refSys,
                           std::uint32_t flags, const CData& data, const CACADSystemVars& systemVars,
                           const CEntCollection& entities)
{
    (void)flags; // the caller chose the entities (flag 4: the selection)
    // The version and the mode are checked before anything is generated, so these refusals leave
    // the target untouched.
    if (version != enumDxfVersion::dxfR12 && version != enumDxfVersion::dxf2000 && version != enumDxfVersion::dxf2018)
        return enumWriteDxfResult::wdxfBadVersion;
    if ((file.GetMode() & CFileStdLib::modeWrite) == 0)
        return enumWriteDxfResult::wdxfCannotOpen;
    CDxfWriter writer(data, version, systemVars, refSys);
    const std::vector<std::string> parts = writer.WriteParts(entities);
    krt::CAtomicFileWriter out(file.GetPath());
    for (const std::string& part : parts)
        out.Write(part);
    const krt::FileResult result = out.Commit();
    if (result.IsOk())
        return enumWriteDxfResult::wdxfOk;
    // Errors about reaching the path count as not being able to open it; others, such as a full
    // disk, count as a failed write.
    const std::error_code e = result.error;
    if (e == std::errc::no_such_file_or_directory || e == std::errc::permission_denied ||
        e == std::errc::read_only_file_system || e == std::errc::not_a_directory || e == std::errc::is_a_directory)
        return enumWriteDxfResult::wdxfCannotOpen;
    return enumWriteDxfResult::wdxfWriteFailed;
}

} // namespace qor
