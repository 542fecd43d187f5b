/*
 * Forwards DWG reading and writing to one codec registered at run time, held in g_codec. ImportDWG
 * and LoadDWG share Read, which reports a missing codec as a fault; SaveDWG reports it by its
 * result.
 */
#include "platform/exchange/DwgEntryPoints.h"

namespace qor {

namespace {

// Not owned: nothing here deletes it, so whoever registers a codec must keep it alive while it is
// set.
IDwgCodec* g_codec = nullptr;

bool Read(CData& data, CACADSystemVars* vars, const char* path, std::uint32_t flags, CFileDWGReaderErrorDesc& errorDesc,
          IFileReaderMessageLogger& logger, IFileReaderPasswordRequest* password)
{
    // Cleared first, so that a fault from an earlier read does not survive.
    errorDesc.Clear();
    if (!g_codec) {
        errorDesc.SetFault(FileReadFault(DrawingReadError::NoDwgCodec, path ? krt::String(path) : krt::String()));
        return false;
    }
    return g_codec->Read(data, vars, path ? path : "", flags, errorDesc, logger, password);
}

} // namespace

// Returns the codec set before, so a caller can put it back; null unregisters.
IDwgCodec* SetDwgCodec(IDwgCodec* codec) noexcept
{
    IDwgCodec* previous = g_codec;
    g_codec = codec;
    return previous;
}

IDwgCodec* GetDwgCodec() noexcept
{
    return g_codec;
}

bool ImportDWG(CData& data, const char* path, std::uint32_t flags, CFileDWGReaderErrorDesc& errorDesc,
               IFileReaderMessageLogger& logger, IFileReaderPasswordRequest* password)
{
    return Read(data, nullptr, path, flags, errorDesc, logger, password);
}

bool LoadDWG(CData& data, CACADSystemVars& systemVars, const char* path, std::uint32_t flags,
             CFileDWGReaderErrorDesc& errorDesc, IFileReaderMessageLogger& logger, IFileReaderPasswordRequest* password)
{
    // Read into a local first: a failed load leaves the caller's systemVars as they were, though
    // data is handed to the codec directly.
    CACADSystemVars read;
    if (!Read(data, &read, path, flags, errorDesc, logger, password))
        return false;
    systemVars = read;
    return true;
}

enumWriteDwgResult SaveDWG(const char* path, enumDwgVersion version, const krt::geom::CRightRefSys* refSys,
                           std::uint32_t flags, const CData& data, const CACADSystemVars& systemVars,
                           const CEntCollection& entities)
{
    if (!g_codec)
        return enumWriteDwgResult::wdwgNoCodec;
    return g_codec->Write(path ? path : "", version, refSys, flags, data, systemVars, entities);
}

} // namespace qor
