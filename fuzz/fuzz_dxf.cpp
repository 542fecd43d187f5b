// The DXF reader on any bytes, loading into a document that holds one line: it reads or refuses, and a
// refusal leaves exactly that line and the document's tables as they were. The same bytes read with the
// entities cut into small pieces (as a large file is, on several threads) give the same answer, refusal,
// line and entities as the reading in one go.
#include "FuzzSupport.h"

#include "platform/exchange/CACADSystemVars.h"
#include "platform/exchange/CDxfReader.h"
#include "platform/exchange/FileReaderInterfaces.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"

using namespace qor;
using namespace qor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const krt::geom::PNT_3D start(1.0, 5000000.0, 0.0), end(2.0, 5000001.0, 0.0);
    const auto documentWithALine = [&] {
        krt::Ref<CData> document = NewDocument();
        krt::Ref<CEntLine> line = document->GetObjectFactory()->Create<CEntLine>();
        line->SetLayer(document->GetLayer0());
        line->SetLtype(document->GetLtypeByLayer());
        line->SetStartPnt(start);
        line->SetEndPnt(end);
        document->GetDrawingManager().GetActiveDrawing(0)->GetEntTable().Add(line.get());
        return document;
    };
    krt::Ref<CData> data = documentWithALine();
    const std::size_t layers = CountItems<CData::CLayerIterator>(*data);
    const std::size_t ltypes = CountItems<CData::CLtypeIterator>(*data);
    const std::size_t styles = CountItems<CData::CStyleIterator>(*data);
    const std::size_t blocks = CountItems<CData::CBlockIterator>(*data);

    // The first byte chooses load (with the system variables) or import, so both paths are explored.
    const bool load = size > 0 && (bytes[0] & 1);
    CFileDXFReaderErrorDesc err;
    CFileReaderMessageLoggerEmpty logger;
    CACADSystemVars vars;
    CDxfReader reader(*data, err, logger);
    const bool read = reader.Read(AsText(bytes, size), load ? &vars : nullptr);
    if (!read) {
        Require(err.HasError(), "a refusal says why");
        CEntCollection ents;
        GetEntireEntCollection(*data, ents);
        Require(ents.GetNoEnts() == 1, "a refusal leaves the one line");
        const auto* line = dynamic_cast<const CEntLine*>(ents.GetEnt(0));
        Require(line && line->GetStartPnt() == start && line->GetEndPnt() == end, "the line is untouched");
        Require(CountItems<CData::CLayerIterator>(*data) == layers, "a refusal adds no layer");
        Require(CountItems<CData::CLtypeIterator>(*data) == ltypes, "a refusal adds no linetype");
        Require(CountItems<CData::CStyleIterator>(*data) == styles, "a refusal adds no text style");
        Require(CountItems<CData::CBlockIterator>(*data) == blocks, "a refusal adds no block");
    } else {
        Require(CountEnts(*data) >= 1, "a read keeps what the document had");
    }

    // The second byte chooses the size of the pieces.
    const std::size_t pieceBytes = 1 + (size > 1 ? bytes[1] % 97 : 0);
    krt::Ref<CData> pieces = documentWithALine();
    CFileDXFReaderErrorDesc piecesErr;
    CACADSystemVars piecesVars;
    CDxfReader piecesReader(*pieces, piecesErr, logger);
    piecesReader.SetEntityPieceBytes(pieceBytes);
    const bool piecesRead = piecesReader.Read(AsText(bytes, size), load ? &piecesVars : nullptr);
    Require(piecesRead == read, "pieces read or refuse as one reading does");
    Require(piecesErr.GetLine() == err.GetLine() && piecesErr.GetFault() == err.GetFault(),
            "pieces are refused at the line and for the reason of one reading");
    if (read) {
        CEntCollection whole, cut;
        GetEntireEntCollection(*data, whole);
        GetEntireEntCollection(*pieces, cut);
        Require(whole.GetNoEnts() == cut.GetNoEnts(), "pieces give the entities of one reading");
        for (std::uint32_t i = 0; i < cut.GetNoEnts(); ++i)
            Require(cut.GetEnt(i)->GetType() == whole.GetEnt(i)->GetType() &&
                        cut.GetEnt(i)->GetHandle() == whole.GetEnt(i)->GetHandle(),
                    "pieces give the entities of one reading, in order");
    }
    return 0;
}
