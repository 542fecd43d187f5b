#pragma once

#include "platform/exchange/CACADSystemVars.h"
#include "platform/exchange/DxfVersions.h"
#include "platform/exchange/FileReaderInterfaces.h"
#include "platform/geometry/RefSys.h"

#include <cstdint>

namespace qor {

class CData;
class CEntCollection;

// A DWG codec the host may register; none comes with the library. A reader must leave the document as it
// was when it fails, as the DXF reader does.
class IDwgCodec
{
public:
    virtual ~IDwgCodec() = default;
    // vars null: import.
    virtual bool Read(CData& data, CACADSystemVars* vars, const char* path, std::uint32_t flags,
                      CFileDWGReaderErrorDesc& errorDesc, IFileReaderMessageLogger& logger,
                      IFileReaderPasswordRequest* password) = 0;
    virtual enumWriteDwgResult Write(const char* path, enumDwgVersion version, const krt::geom::CRightRefSys* refSys,
                                     std::uint32_t flags, const CData& data, const CACADSystemVars& vars,
                                     const CEntCollection& entities) = 0;
};

// Registers the codec (null: none); the caller keeps it alive while registered. Returns the previous one.
IDwgCodec* SetDwgCodec(IDwgCodec* codec) noexcept;
IDwgCodec* GetDwgCodec() noexcept;

// Without a codec these fail with the fault NoDwgCodec and touch nothing.
bool ImportDWG(CData& data, const char* path, std::uint32_t flags, CFileDWGReaderErrorDesc& errorDesc,
               IFileReaderMessageLogger& logger, IFileReaderPasswordRequest* password);
bool LoadDWG(CData& data, CACADSystemVars& systemVars, const char* path, std::uint32_t flags,
             CFileDWGReaderErrorDesc& errorDesc, IFileReaderMessageLogger& logger,
             IFileReaderPasswordRequest* password);
enumWriteDwgResult SaveDWG(const char* path, enumDwgVersion version, const krt::geom::CRightRefSys* refSys,
                           std::uint32_t flags, const CData& data, const CACADSystemVars& systemVars,
                           const CEntCollection& entities);

} // namespace qor
