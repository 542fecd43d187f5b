#pragma once
#include "platform/exchange/DxfVersions.h"
#include "platform/exchange/FileReaderInterfaces.h"
#include "platform/geometry/RefSys.h"

#include <cstdint>

class CQUOR;

// Drawing files of a document. A read shows the load progress dialog while the reader works; a refused file
// leaves it open with the reader's messages until the user closes it, fills the error description (line and
// reason) and leaves the document as it was. Import adds the file's entities and the table items the document
// lacks; load also takes the file's system variables into the document's settings. Flags pass unchanged to the
// exchange layer; on save, flag 4 (qor::exchangeflag::SelectionOnly) writes only the selected entities.
// DWG files need a codec registered with qor::SetDwgCodec; without one they fail with a clear message and
// nothing is touched.

// --- DXF
bool ImportDXF(CQUOR& cad, const char* path, std::uint32_t flags, qor::CFileDXFReaderErrorDesc& errorDesc);
bool LoadDXF(CQUOR& cad, const char* path, std::uint32_t flags, qor::CFileDXFReaderErrorDesc& errorDesc);
// Written whole or not at all (a full disk is wdxfWriteFailed and the old file stays); refSys null: world.
qor::enumWriteDxfResult SaveDXF(const CQUOR& cad, const char* path, qor::enumDxfVersion version, std::uint32_t flags,
                                const krt::geom::CRightRefSys* refSys);
// The same in the reference system of the document's current user coordinate system.
qor::enumWriteDxfResult SaveDXF(const CQUOR& cad, const char* path, qor::enumDxfVersion version, std::uint32_t flags);

// --- DWG (through the registered codec; a protected drawing asks for its password over the progress dialog)
bool ImportDWG(CQUOR& cad, const char* path, std::uint32_t flags, qor::CFileDWGReaderErrorDesc& errorDesc);
bool LoadDWG(CQUOR& cad, const char* path, std::uint32_t flags, qor::CFileDWGReaderErrorDesc& errorDesc);
// wdwgNoCodec, and no file written, without a codec; refSys null: world.
qor::enumWriteDwgResult SaveDWG(const CQUOR& cad, const char* path, qor::enumDwgVersion version, std::uint32_t flags,
                                const krt::geom::CRightRefSys* refSys);
// The same in the reference system of the document's current user coordinate system.
qor::enumWriteDwgResult SaveDWG(const CQUOR& cad, const char* path, qor::enumDwgVersion version, std::uint32_t flags);
