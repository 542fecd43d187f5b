/*
 * Walks a DXF file section by section and joins the result to a document. Read sets up a tokenizer
 * and a record reader for the call, and ReadFile sends the sections it knows to their own readers,
 * which gather what they find in the Impl. The header settles the text encoding on its way out, so
 * it has to come before the sections whose names need decoding. Commit then moves the gathered
 * tables, blocks, drawings and entities into the document, relying on drawing numbers that the
 * entities carry. A ReadError raised along the way ends in Read, which turns it into a fault
 * description and returns false.
 */
#include "platform/exchange/CDxfReader.h"

#include "platform/exchange/CDxfReaderImpl.h"
#include "platform/exchange/DxfTokenizer.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/kit/Prefetch.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntPntCld.h"

namespace qor {

// Callers count on this not returning: several functions end with a call to it and have no return
// value after it.
void CDxfReader::Impl::Fail(std::uint64_t where, DrawingReadError code, std::string detail)
{
    dxf::CDxfRecordReader::Fail(where, code, std::move(detail));
}

void CDxfReader::Impl::ReadFile()
{
    Tag tag;
    while (NextTag(tag)) {
        SetLastWhere(tag.where);
        if (tag.Is(0, "EOF"))
            break; // whatever follows is not ours to read
        if (!tag.Is(0, "SECTION"))
            Fail(tag.where, DrawingReadError::ExpectedSection);
        Tag name;
        // The name has to be the very next group, with code 2. The fault points at the SECTION
        // tag, since the name itself may not exist.
        if (!NextTag(name) || name.code != 2)
            Fail(tag.where, DrawingReadError::UnnamedSection);
        if (name.text == "HEADER")
            ReadHeader();
        else if (name.text == "TABLES")
            ReadTables();
        else if (name.text == "BLOCKS")
            ReadBlocks();
        else if (name.text == "ENTITIES")
            ReadEntities(nullptr, false);
        else if (name.text == "OBJECTS")
            ReadObjects();
        else
            SkipSection();
    }
}

// Passes over a section group by group. A file that ends before ENDSEC is refused as truncated
// rather than taken as complete.
void CDxfReader::Impl::SkipSection()
{
    Tag tag;
    while (NextTag(tag)) {
        SetLastWhere(tag.where);
        if (tag.Is(0, "ENDSEC"))
            return;
    }
    Fail(LastWhere(), DrawingReadError::Truncated, "ENDSEC");
}

// Collects the header as a map from variable name to its groups, for HeaderTag to search later.
// Groups before the first code 9 belong to no variable and are dropped.
void CDxfReader::Impl::ReadHeader()
{
    Tag tag;
    std::vector<Tag>* current = nullptr;
    while (NextTag(tag)) {
        SetLastWhere(tag.where);
        if (tag.Is(0, "ENDSEC")) {
            // Done at the end of the section because the version and the code page may come in
            // either order, and both are needed to choose the encoding.
            ApplyEncoding();
            return;
        }
        if (tag.code == 0)
            Fail(tag.where, DrawingReadError::UnexpectedHeaderGroup);
        if (tag.code == 9) {
            current = &header[std::string(tag.text)];
            // A variable given twice keeps only its last set of groups.
            current->clear();
        } else if (current) {
            current->push_back(tag);
        }
    }
    Fail(LastWhere(), DrawingReadError::Truncated, "ENDSEC");
}

const Tag* CDxfReader::Impl::HeaderTag(std::string_view name, int code) const
{
    auto it = header.find(std::string(name));
    if (it == header.end())
        return nullptr;
    for (const Tag& t : it->second)
        if (t.code == code)
            return &t;
    return nullptr;
}

void CDxfReader::Impl::ApplyEncoding()
{
    if (const Tag* ver = HeaderTag("$ACADVER", 1)) {
        logger.OnVersion(krt::String(ver->text));
        // "AC1021" gives 1021. A text of another length or prefix leaves the version as it was.
        if (ver->text.size() == 6 && ver->text.starts_with("AC"))
            version = std::atoi(std::string(ver->text.substr(2)).c_str());
    }
    if (version >= 1021) {
        encoding = dxf::TextEncoding::Utf8;
        return;
    }
    const Tag* page = HeaderTag("$DWGCODEPAGE", 3);
    if (!page)
        return; // no code page said: UTF-8 where valid, 1252 elsewhere
    if (!dxf::EncodingOfCodePage(page->text, encoding)) {
        logger.OnMessage(IFileReaderMessageLogger::MessageKind::Warning,
                         "Pagina di codici " + krt::String(page->text) + " letta come ANSI_1252");
        Count("pagina di codici sostituita");
    }
}

// Runs once the sections are read. The order matters: images and nesting are settled first, then
// the tables are filled, then the drawings are found or made, and last the entities go into those
// drawings.
void CDxfReader::Impl::Commit()
{
    if (!undefinedBlocks.empty())
        Count("blocchi non definiti", static_cast<std::uint32_t>(undefinedBlocks.size()));
    ResolveImages();
    CapNesting();
    // The points of a cloud block keep their true colours in the cloud, so they are taken out
    // before the rest are counted as approximated.
    for (const CBlock* cloudBlock : cloudBlocks) {
        CEntTable::Walk walk(cloudBlock->GetEntTable());
        while (const CEnt* p = walk.GetNext())
            trueColors.erase(p);
    }
    if (!trueColors.empty())
        Count("colori veri approssimati", static_cast<std::uint32_t>(trueColors.size()));
    // Both brackets stay open until the function returns, so the table additions, the drawings,
    // the entities and the final notifications fall inside them.
    krt::CEventBracket documentBracket(*data.GetSourceEvent());
    krt::CEventBracket tablesBracket(data.GetDataTables().GetDataTablesSourceEvent());
    CDataTables& tables = data.GetDataTables();
    for (auto& lt : ltypes.order)
        tables.GetLtypeTable().Add(lt.get());
    for (auto& s : styles.order)
        tables.GetStyleTable().Add(s.get());
    for (auto& l : layers.order)
        tables.GetLayerTable().Add(l.get());
    for (auto& u : ucss.order)
        tables.GetUcsTable().Add(u.get());
    // Blocks that became point clouds stay out of the table, as their points now live in the cloud
    // entity. A block that Add turns down is counted and the load goes on.
    for (auto& b : blocks.order)
        if (!cloudBlocks.contains(b.get()) && !tables.GetBlockTable().Add(b.get()))
            Count("blocchi che contengono se stessi");
    for (auto& d : dimStyles.order)
        tables.GetDimStyleTable().Add(d.get());
    for (auto& update : updates)
        update();

    CDrawingManager& manager = data.GetDrawingManager();
    // Runs parallel to `drawings`: targets[i] is the drawing of drawings[i]. The entities' drawing
    // numbers index it, so an entry must be pushed for every one, found or made.
    std::vector<CDrawing*> targets;
    for (const DrawingInfo& info : drawings) {
        CDrawing* d = manager.FindDrawing(info.type, info.name);
        // An import leaves the document's own drawings as they are; a load takes the file's values.
        if (!d || load) {
            const bool made = !d;
            if (made)
                d = manager.AddDrawing(info.type, info.name, (info.flags & drawingflag::Visible) != 0,
                                       (info.flags & drawingflag::Locked) != 0, false, false);
            d->SetVisible((info.flags & drawingflag::Visible) != 0);
            d->SetLocked((info.flags & drawingflag::Locked) != 0);
            d->SetHidden((info.flags & drawingflag::Hidden) != 0);
            d->SetUseColor((info.flags & drawingflag::UseColor) != 0);
            d->SetColor(info.color);
        }
        targets.push_back(d);
    }
    if (load) {
        // The file's drawings keep their order and their current ones, ahead of any the document had.
        manager.ChangeOrder(targets);
        for (std::size_t i = 0; i < targets.size(); ++i)
            if (drawings[i].current)
                manager.SetActiveDrawing(targets[i]);
        // A type whose drawings the file names without a current one gets its first: what the user draws
        // next goes with the file's entities, not into a drawing of the document's that lies over them.
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const std::uint32_t type = drawings[i].type;
            const bool named = std::any_of(drawings.begin(), drawings.end(), [&](const DrawingInfo& other) {
                return other.type == type && other.current;
            });
            // Limits the choice to the first drawing of a type. With types 0, 0, 1 and only the
            // second marked current, type 0 is settled by the loop above and the third drawing
            // becomes current for type 1.
            const bool earlier = std::any_of(drawings.begin(), drawings.begin() + static_cast<std::ptrdiff_t>(i),
                                             [&](const DrawingInfo& other) { return other.type == type; });
            if (!named && !earlier)
                manager.SetActiveDrawing(targets[i]);
        }
    }
    // Takes entities whose drawing number lies past the end of `targets`. A new drawing is made
    // for them only if there are entities, no active drawing and none named by the file.
    CDrawing* fallback = manager.GetActiveDrawing(0);
    if (!fallback && !modelEnts.empty())
        fallback = targets.empty() ? manager.AddDrawing(0, "Disegno", true, false, true, false) : targets.front();
    // The entities lie apart in memory, made on several threads: each is asked for a few entities ahead, and
    // the reading's reference is given up while the entity is at hand rather than in a second walk.
    constexpr std::size_t kPrefetchAhead = 8;
    for (std::size_t i = 0; i < modelEnts.size(); ++i) {
        if (i + kPrefetchAhead < modelEnts.size())
            krt::Prefetch(modelEnts[i + kPrefetchAhead].first.get());
        auto& [ent, index] = modelEnts[i];
        CDrawing* d = index < targets.size() ? targets[index] : fallback;
        d->GetEntTable().Add(ent.get(), false);
        // The drawing's images are those it can show and calibrate: a file not found has no pixels.
        if (ent->GetType() == EntType::Image)
            if (CRasterImage* image = static_cast<CEntImage*>(ent.get())->GetImage(); image && image->HasPixels())
                data.AddImage(*d, image);
        ent.reset();
    }
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<std::pair<krt::Ref<CEnt>, std::uint32_t>>().swap(modelEnts);
    data.GetSourceEvent()->NotifyEverythingChanged();
    data.GetSourceEvent()->NotifyRegenerateAll();
}

CDxfReader::CDxfReader(CData& data, CFileReaderErrorDesc& errorDesc, IFileReaderMessageLogger& logger)
    : m_impl(new Impl(data, errorDesc, logger))
{}

CDxfReader::~CDxfReader()
{
    delete m_impl;
}

void CDxfReader::SetImageOpener(IImageFileOpener* opener)
{
    m_impl->imageOpener = opener;
}

void CDxfReader::SetEntityPieceBytes(std::size_t bytes)
{
    m_impl->pieceBytes = bytes;
}

bool CDxfReader::Read(std::string_view file, CACADSystemVars* vars)
{
    Impl& impl = *m_impl;
    impl.err.Clear();
    impl.load = vars != nullptr;
    dxf::CDxfTokenizer tokenizer(file);
    dxf::CDxfRecordReader reader(tokenizer);
    reader.SetProgress(&impl.logger);
    // The reader and tokenizer are locals of this call, so the pointer is set back to null on each
    // way out below.
    impl.reader = &reader;
    impl.file = file;
    try {
        impl.ReadFile();
        // The variables are gathered in a local and assigned whole, so a fault while reading
        // leaves the caller's set as it was.
        if (vars) {
            CACADSystemVars read;
            impl.ReadSystemVars(read);
            *vars = read;
        }
        impl.Commit();
    } catch (const ReadError& e) {
        DrawingReadFault fault;
        fault.code = e.code;
        fault.name = krt::String(e.detail);
        // Binary files have no lines: the fault gives the byte offset.
        if (tokenizer.IsBinary())
            fault.byte = e.where;
        else
            fault.line = static_cast<unsigned>(e.where == 0 ? 1 : e.where);
        impl.err.SetFault(std::move(fault));
        impl.reader = nullptr;
        return false;
    } catch (const std::bad_alloc&) {
        impl.err.SetFault(FileReadFault(DrawingReadError::NoMemory, {}));
        impl.reader = nullptr;
        return false;
    }
    impl.reader = nullptr;
    impl.logger.OnProgress(1, 1);
    // Each kind of loss becomes one warning with its total, such as "TRACE come SOLID: 3", instead
    // of one message per entity.
    for (const auto& [kind, count] : impl.err.Report().GetCounts())
        impl.logger.OnMessage(IFileReaderMessageLogger::MessageKind::Warning,
                              kind + ": " + krt::String::ValueOf(static_cast<long long>(count)));
    return true;
}

} // namespace qor
