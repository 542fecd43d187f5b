#include "platform/exchange/DxfEntityChunks.h"

#include <algorithm>

namespace qor::dxf {

namespace {

// The records of a sequence never start a piece: a piece starts where one reading would start an entity.
bool StartsEntity(const Tag& tag)
{
    return tag.code == 0 && tag.text != "VERTEX" && tag.text != "ATTRIB" && tag.text != "SEQEND";
}

} // namespace

unsigned CDxfEntityChunks::ThreadsFor(std::size_t bytes, std::size_t pieceBytes)
{
    // The pieces are made into entities on the calling thread while others read ahead: three readers keep up
    // with it, and every reader more only keeps more records and memory of its own.
    constexpr unsigned kMostThreads = 3;
    // Fewer pieces are read sooner than the threads start.
    constexpr std::size_t kFewestPieces = 16;
    if (pieceBytes == 0 || bytes / pieceBytes < kFewestPieces)
        return 0;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores < 2 ? 0 : std::min(cores - 1, kMostThreads);
}

// A reader takes about three times as long over a piece as the calling thread takes to make it into entities,
// and a reader woken when a piece is taken may wait for a core for longer than that on a loaded machine: with a
// window of one piece more than the readers, they and the calling thread took turns waiting for one another.
// Five pieces a reader keep them all busy through such a wait, for a few megabytes of records.
constexpr std::size_t kPiecesAheadPerReader = 5;

CDxfEntityChunks::CDxfEntityChunks(std::string_view file, std::size_t begin, std::uint64_t linesBefore,
                                   std::uint64_t lastWhere, std::size_t pieceBytes, unsigned threads, Maker maker)
    : m_file(file), m_maker(std::move(maker)), m_sectionLines(linesBefore), m_lastWhereBefore(lastWhere),
      m_ahead(kPiecesAheadPerReader * threads + 1)
{
    pieceBytes = std::max<std::size_t>(pieceBytes, 1);
    m_pieces.push_back({begin, linesBefore});
    for (std::size_t raw = begin + pieceBytes; raw < file.size(); raw += pieceBytes) {
        const std::size_t eol = file.find('\n', raw - 1);
        if (eol == std::string_view::npos || eol + 1 >= file.size())
            break;
        if (eol + 1 > m_pieces.back().begin)
            m_pieces.push_back({eol + 1, 0});
        raw = std::max(raw, eol + 1);
    }
    // The lines before each piece: the line ends of the pieces before it, counted on all threads at once.
    std::vector<std::uint64_t> ends(m_pieces.size(), 0);
    auto count = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            const std::size_t last = k + 1 < m_pieces.size() ? m_pieces[k + 1].begin : file.size();
            ends[k] =
                static_cast<std::uint64_t>(std::count(file.begin() + static_cast<std::ptrdiff_t>(m_pieces[k].begin),
                                                      file.begin() + static_cast<std::ptrdiff_t>(last), '\n'));
        }
    };
    {
        const std::size_t parts = std::min<std::size_t>(threads + 1, m_pieces.size());
        std::vector<std::thread> counting;
        for (std::size_t t = 1; t < parts; ++t)
            counting.emplace_back(count, m_pieces.size() * t / parts, m_pieces.size() * (t + 1) / parts);
        count(0, m_pieces.size() / parts);
        for (std::thread& t : counting)
            t.join();
    }
    for (std::size_t k = 1; k < m_pieces.size(); ++k)
        m_pieces[k].linesBefore = m_pieces[k - 1].linesBefore + ends[k - 1];
    m_done.resize(m_pieces.size());
    for (unsigned t = 0; t < threads; ++t)
        m_threads.emplace_back([this] { Work(); });
}

CDxfEntityChunks::~CDxfEntityChunks()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

std::optional<CDxfEntityChunks::Piece> CDxfEntityChunks::EntityStart(std::size_t k) const
{
    const Piece& piece = m_pieces[k];
    const std::size_t end = k + 1 < m_pieces.size() ? m_pieces[k + 1].begin : m_file.size();
    std::size_t pos = piece.begin;
    std::uint64_t lines = piece.linesBefore;
    if (((lines - m_sectionLines) & 1) != 0) {
        // A value line: the group's code is on the line before.
        const std::size_t eol = m_file.find('\n', pos);
        if (eol == std::string_view::npos || eol + 1 >= end)
            return std::nullopt;
        pos = eol + 1;
        ++lines;
    }
    if (k == 0)
        return Piece{pos, lines}; // the section's first group, whatever it is
    CDxfTokenizer tok(m_file.substr(pos), lines);
    for (;;) {
        const std::size_t at = pos + tok.Position();
        const std::uint64_t before = tok.Line();
        Tag tag;
        if (at >= end || !tok.Next(tag))
            return std::nullopt; // damage is left to the piece that holds it
        if (StartsEntity(tag))
            return Piece{at, before};
    }
}

void EntityChunk::Clear()
{
    groups.Clear();
    entities.clear();
    sequences.clear();
    made.clear();
    error.reset();
    sectionEnded = false;
    endPos = parsedTo = 0;
    endLinesBefore = lastWhere = 0;
}

CDxfEntityChunks::Slot CDxfEntityChunks::ReadSlot(std::size_t k)
{
    Slot slot;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_spare.empty()) {
            slot.chunk = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    slot.chunk.Clear();
    try {
        ReadPiece(k, slot.chunk);
        if (m_maker)
            m_maker(slot.chunk);
    } catch (...) {
        slot.failure = std::current_exception();
    }
    return slot;
}

void CDxfEntityChunks::ReadPiece(std::size_t k, EntityChunk& chunk) const
{
    const std::optional<Piece> start = EntityStart(k);
    if (!start) {
        // Within one entity (a long polyline): the piece before reads it.
        chunk.parsedTo = k + 1 < m_pieces.size() ? m_pieces[k + 1].begin : m_file.size();
        return;
    }
    std::size_t end = m_file.size();
    bool last = true;
    for (std::size_t j = k + 1; j < m_pieces.size(); ++j)
        if (const std::optional<Piece> next = EntityStart(j)) {
            end = next->begin;
            last = false;
            break;
        }
    CDxfTokenizer tok(m_file.substr(start->begin, end - start->begin), start->linesBefore);
    CDxfRecordReader reader(tok, !last);
    reader.SetPool(&chunk.groups);
    // As one reading has it at this point: the line of the group that ended the record before.
    reader.SetLastWhere(k == 0 ? m_lastWhereBefore : start->linesBefore + 1);
    try {
        for (;;) {
            if (!last && !tok.HasPushedBack() && tok.Position() >= tok.Size())
                break;
            const Tag tag = reader.Expect0("ENDSEC");
            if (tag.text == "ENDSEC") {
                chunk.sectionEnded = true;
                chunk.endPos = start->begin + tok.Position();
                chunk.endLinesBefore = tok.Line();
                break;
            }
            // An entity joins the piece whole: one refused half-way is not made, as in one reading.
            EntityRecords entity;
            reader.ReadRecord(tag, entity.record);
            entity.sequenceBegin = chunk.sequences.size();
            if (const char* member = SequenceMember(entity.record))
                entity.sequenceSize = reader.ReadSequence(chunk.sequences, member, entity.sequenceBegin);
            chunk.entities.push_back(std::move(entity));
        }
    } catch (const ReadError& e) {
        chunk.error = e;
    }
    chunk.lastWhere = reader.LastWhere();
    chunk.parsedTo = end;
}

void CDxfEntityChunks::Work()
{
    for (;;) {
        std::size_t k = 0;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] {
                return m_stop || m_nextToRead >= m_pieces.size() || m_nextToRead < m_nextToTake + m_ahead;
            });
            if (m_stop || m_nextToRead >= m_pieces.size())
                return;
            k = m_nextToRead++;
        }
        Slot slot = ReadSlot(k);
        {
            const std::lock_guard lock(m_mutex);
            m_done[k] = std::move(slot);
        }
        m_changed.notify_all();
    }
}

bool CDxfEntityChunks::Next(EntityChunk& chunk)
{
    if (m_nextToTake >= m_pieces.size())
        return false;
    const std::size_t k = m_nextToTake;
    Slot slot;
    std::unique_lock lock(m_mutex);
    if (m_nextToRead == k) {
        // No reader has started the piece (they may all be waiting for a core): it is read here rather than
        // waited for, so that the reading is never slower than on this thread alone.
        m_nextToRead = k + 1;
        lock.unlock();
        slot = ReadSlot(k);
        lock.lock();
    } else {
        m_changed.wait(lock, [&] { return m_done[k].has_value(); });
        slot = std::move(*m_done[k]);
        m_done[k].reset();
    }
    ++m_nextToTake;
    if (!slot.failure)
        m_spare.push_back(std::move(chunk));
    lock.unlock();
    m_changed.notify_all();
    if (slot.failure)
        std::rethrow_exception(slot.failure);
    chunk = std::move(slot.chunk);
    return true;
}

} // namespace qor::dxf
