#pragma once
// A stand-in DWG reader for the paste road: a drawing file is one that begins with the drawing signature, and
// what it holds is one line 10 long at the northing written after the signature.

#include "platform/exchange/DwgEntryPoints.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntLine.h"
#include "support/ModelEntities.h"

#include <fstream>
#include <string>

namespace drawings::test {

class SignatureCodec final : public qor::IDwgCodec
{
public:
    bool Read(qor::CData& data, qor::CACADSystemVars*, const char* path, std::uint32_t,
              qor::CFileDWGReaderErrorDesc& errorDesc, qor::IFileReaderMessageLogger&,
              qor::IFileReaderPasswordRequest*) override
    {
        std::ifstream in(path, std::ios::binary);
        std::string version;
        double northing = 0;
        in >> version >> northing;
        if (version.rfind("AC10", 0) != 0) {
            errorDesc.SetError(0, "non è un disegno");
            return false;
        }
        qor::CEntLine* line = qor::test::AddNewEnt<qor::CEntLine>(data, *data.GetDrawingManager().GetActiveDrawing(0));
        line->SetLine({0, northing, 0}, {10, northing, 0});
        return true;
    }
    qor::enumWriteDwgResult Write(const char*, qor::enumDwgVersion, const krt::geom::CRightRefSys*, std::uint32_t,
                                  const qor::CData&, const qor::CACADSystemVars&, const qor::CEntCollection&) override
    {
        return qor::enumWriteDwgResult::wdwgNoCodec;
    }
};

} // namespace drawings::test
