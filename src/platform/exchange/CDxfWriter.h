#pragma once

#include "platform/exchange/CACADSystemVars.h"
#include "platform/exchange/DxfVersions.h"
#include "platform/geometry/RefSys.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qor {

class CData;
class CEntCollection;

// Writes a document as DXF text of one version: the tables, every block, the given entities (in their
// order) and, under our application's extended data, what DXF has no place for (drawings, fixed inserts,
// polygons, triangulations, and for version 12 the kinds it lacks). Doubles are written in their shortest
// exact form, so a file read back gives the same values.
class CDxfWriter
{
public:
    CDxfWriter(const CData& data, enumDxfVersion version, const CACADSystemVars& vars,
               const krt::geom::CRightRefSys* refSys);
    std::string Write(const CEntCollection& ents);
    // The same text in parts to be written one after the other, without putting them together first.
    std::vector<std::string> WriteParts(const CEntCollection& ents);
    // The entities are written on several threads in pieces of this many once there are at least two pieces
    // (0: on this thread); the text is the same.
    void SetPieceEntities(std::size_t count) noexcept { m_pieceEntities = count; }

    static constexpr std::size_t kPieceEntities = 16384;

private:
    const CData& m_data;
    enumDxfVersion m_version;
    const CACADSystemVars& m_vars;
    const krt::geom::CRightRefSys* m_refSys;
    std::size_t m_pieceEntities = kPieceEntities;
};

} // namespace qor
