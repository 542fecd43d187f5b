#pragma once

#include "platform/exchange/CACADSystemVars.h"
#include "platform/exchange/FileReaderInterfaces.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qor {

class CData;
class IImageFileOpener;

// Reads a DXF file held in memory into a document. Everything read is built apart from the document
// (new table items, blocks and entities outside every table) and joined to it in one step at the end, so a
// file refused half-way leaves the document as it was. Import takes the entities and the table items the
// document lacks; load also updates the document's items of the same name and fills the system variables.
class CDxfReader
{
public:
    CDxfReader(CData& data, CFileReaderErrorDesc& errorDesc, IFileReaderMessageLogger& logger);
    ~CDxfReader();
    CDxfReader(const CDxfReader&) = delete;
    CDxfReader& operator=(const CDxfReader&) = delete;

    // vars null: import. False with the error description filled when the file is refused.
    bool Read(std::string_view file, CACADSystemVars* vars);
    // Where the images the file names get their pixels; without an opener (or when it finds nothing) an image
    // keeps only its name and size.
    void SetImageOpener(IImageFileOpener* opener);
    // The drawing's entities of an ASCII file of at least sixteen pieces of this size are read into records on
    // other threads, a piece each, and made into entities here in file order; 0 reads them on this thread.
    void SetEntityPieceBytes(std::size_t bytes);

    static constexpr std::size_t kEntityPieceBytes = std::size_t(1) << 17;

private:
    struct Impl;
    Impl* m_impl;
};

} // namespace qor
