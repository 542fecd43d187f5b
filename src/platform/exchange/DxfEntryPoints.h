#pragma once

#include "platform/exchange/CACADSystemVars.h"
#include "platform/exchange/CFileStdLib.h"
#include "platform/exchange/DxfVersions.h"
#include "platform/exchange/FileReaderInterfaces.h"
#include "platform/geometry/RefSys.h"

#include <cstdint>

namespace qor {

class CData;
class CEntCollection;
class IImageFileOpener;

// Adds the file's entities, and the table items the document lacks, to the document. False when the file
// is refused; the error description's fault says where and why, and the document is as it was. The images the file
// names are opened through images when given; one that cannot be opened is reported by name and kept as it
// was read.
bool ImportDXF(CData& data, const CFileStdLib& file, std::uint32_t flags, CFileDXFReaderErrorDesc& errorDesc,
               IFileReaderMessageLogger& logger, IImageFileOpener* images = nullptr);
// As import, and also takes the file's system variables and its definitions of items the document has.
bool LoadDXF(CData& data, CACADSystemVars& systemVars, const CFileStdLib& file, std::uint32_t flags,
             CFileDXFReaderErrorDesc& errorDesc, IFileReaderMessageLogger& logger, IImageFileOpener* images = nullptr);
// Writes the document's tables and blocks with the given entities (flag 4: the caller's selection), the
// current user system refSys and the system variables.
enumWriteDxfResult SaveDXF(const CFileStdLib& file, enumDxfVersion version, const krt::geom::CRightRefSys* refSys,
                           std::uint32_t flags, const CData& data, const CACADSystemVars& systemVars,
                           const CEntCollection& entities);

} // namespace qor
