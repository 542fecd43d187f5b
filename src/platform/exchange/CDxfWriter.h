#pragma once

#include "platform/exchange/CACADSystemVars.h"
#include "platform/exchange/DxfVersions.h"
#include "platform/geometry/RefSys.h"

#include <string>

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

private:
    const CData& m_data;
    enumDxfVersion m_version;
    const CACADSystemVars& m_vars;
    const krt::geom::CRightRefSys* m_refSys;
};

} // namespace qor
