/*
 * Builds point clouds and triangulations for the document, and finds the entity a command should
 * work on. Text goes line by line through ReadPoint into a reference-counted cloud, and selected
 * faces go through a vertex map into a triangle set; both results are wrapped in an entity and
 * pass through AddCreated, which enters them in the active drawing and records the undo step.
 * Input is checked before that point, so a refused file or selection leaves the drawing as it was.
 */
#include "SpaceData.h"

#include <core/CQUOR.h>
#include <core/api/DocumentApi.h>
#include <core/api/DocumentSettings.h>
#include <core/api/EntityCreation.h>
#include <core/undo/CEntAutoCmdExecuted.h>
#include <platform/geometry/PntCld.h>
#include <platform/kit/CSourceEvent.h>
#include <platform/model/core/CQuorSourceEvent.h>
#include <platform/model/data/CData.h>
#include <platform/model/data/CDrawing.h>
#include <platform/model/data/CDrawingManager.h>
#include <platform/model/entities/CEnt3DFace.h>
#include <platform/model/entities/CEntCollection.h>
#include <platform/model/entities/CEntPntCld.h>
#include <platform/model/entities/CEntTable.h>
#include <platform/model/entities/CEntTris.h>
#include <platform/model/tables/CLayer.h>

#include <QtCore/QFile>

#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

namespace host {

namespace {

constexpr std::uint32_t kGraphicDrawing = 0;

bool IsBlank(char c)
{
    // The carriage return counts as a blank, so files with CR LF line ends read like the others.
    return c == ' ' || c == '\t' || c == '\r';
}

// The three numbers of a line; false when it holds anything else.
bool ReadPoint(std::string_view line, krt::geom::PNT_3D& point)
{
    double values[3] = {};
    const char* p = line.data();
    const char* end = line.data() + line.size();
    for (double& value : values) {
        // from_chars does not skip leading blanks itself.
        while (p != end && IsBlank(*p))
            ++p;
        const auto [next, error] = std::from_chars(p, end, value);
        // from_chars also accepts "inf" and "nan", hence the test for a finite value.
        if (error != std::errc() || next == p || !std::isfinite(value))
            return false;
        p = next;
        // A number must end at a blank or at the end of the line. In "1,5 2 3" the parse stops
        // after 1 at the comma, and the line is refused.
        if (p != end && !IsBlank(*p))
            return false;
    }
    while (p != end && IsBlank(*p))
        ++p;
    // Anything left after the third number, such as a fourth one, refuses the line.
    if (p != end)
        return false;
    point = {values[0], values[1], values[2]};
    return true;
}

qor::CEntTable* ActiveTable(CQUOR& document)
{
    qor::CDrawing* drawing = document.GetData()->GetDrawingManager().GetActiveDrawing(kGraphicDrawing);
    return drawing ? &drawing->GetEntTable() : nullptr;
}

// Adds the entity to the active drawing as one undo step.
bool AddCreated(CQUOR& document, qor::CEnt* ent, QString& reason)
{
    qor::CEntTable* table = ActiveTable(document);
    if (!ent || !table) {
        reason = QStringLiteral("Il documento non ha uno strato grafico attivo.");
        return false;
    }
    // The bracket stays open until the function returns, so it spans both the entry in the table
    // and the undo record.
    const krt::CEventBracket change(*document.GetQuorSourceEvent());
    table->Add(ent, true);
    document.AddChange(new CCreateCmdExecuted(&document, ent));
    return true;
}

} // namespace

TCloudText ReadCloudText(std::string_view text, std::uint32_t colour)
{
    TCloudText result;
    krt::Ref<krt::CPntCld> cloud;
    std::uint32_t number = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        // A last line without a newline is still read; the text then becomes empty and ends the
        // loop.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        // Blank lines are counted before they are skipped, so badLine matches the line an editor
        // shows: in "1 2 3", an empty line, "4 5 x", it is 3.
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        krt::geom::PNT_3D point;
        if (!ReadPoint(line, point)) {
            // The points read so far go with the local reference, and result.cloud is still null.
            result.badLine = number;
            return result;
        }
        // The first point is the cloud's reference, so that the offsets stay small at map coordinates.
        if (!cloud)
            cloud = krt::MakeRef<krt::CPntCld>(point);
        cloud->AddPnt(point, colour);
    }
    if (!cloud)
        return result;
    // The tree is computed once, after the last point is in.
    cloud->ComputeTree();
    result.points = cloud->GetNumPnts();
    result.cloud = cloud.get();
    // The local reference is released on return; this extra one keeps the cloud alive and belongs
    // to the caller.
    result.cloud->AddReference();
    return result;
}

bool LoadCloudFile(CQUOR& document, const QString& path, QString& reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    const qor::CLayer* layer = GetCurLayer(document);
    const std::uint32_t colour = layer ? GetClrNo(document, layer->GetColor()).Ref() : 0xFFFFFF;
    const TCloudText read =
        ReadCloudText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), colour);
    if (read.badLine != 0) {
        reason = QStringLiteral("Riga %1 non valida: attesi tre numeri «x y z».").arg(read.badLine);
        return false;
    }
    if (!read.cloud) {
        reason = QStringLiteral("Il file non contiene punti.");
        return false;
    }
    // The local reference is taken before the one from ReadCloudText is given up. In the other
    // order the count could reach zero and the cloud would be gone before the entity is made.
    krt::Ref<krt::CPntCld> cloud(read.cloud);
    read.cloud->SubReference();
    const krt::Ref<qor::CEntPntCld> ent = CreateEntPntCld(document, cloud.get());
    return AddCreated(document, ent.get(), reason);
}

bool MakeTrisOfSelectedFaces(CQUOR& document, QString& reason)
{
    qor::CTris tris;
    std::map<std::tuple<double, double, double>, std::uint32_t> vertices;
    // Gives a corner its vertex index, adding the vertex at its first appearance. Corners are
    // shared on exactly equal coordinates, without a tolerance: faces that meet at 1.0 and
    // 1.0000001 keep separate vertices.
    const auto vertex = [&](const krt::geom::PNT_3D& p) {
        const auto [at, added] = vertices.try_emplace({p.x, p.y, p.z}, 0u);
        if (added)
            at->second = tris.AddVertex(p);
        return at->second;
    };
    const qor::CEntCollection& selected = GetSelectedEntCollection(document);
    for (std::uint32_t i = 0; i < selected.GetNoEnts(); ++i) {
        const auto* face = dynamic_cast<const qor::CEnt3DFace*>(selected.GetEnt(i));
        if (!face)
            continue;
        const std::uint32_t v[4] = {vertex(face->GetVertexPos(0)), vertex(face->GetVertexPos(1)),
                                    vertex(face->GetVertexPos(2)), vertex(face->GetVertexPos(3))};
        // Two equal indices mean that two corners coincide, and such a triangle has no area. A
        // square with corners A, B, C, D gives A B C here and A C D below, both on the diagonal A
        // C.
        if (v[0] != v[1] && v[1] != v[2] && v[0] != v[2])
            tris.AddTriangle(v[0], v[1], v[2]);
        // A face drawn as a triangle has no fourth corner.
        const bool triangle = (face->GetFlags() & qor::CEnt3DFace::flagTriangle) != 0;
        if (!triangle && v[3] != v[2] && v[3] != v[0] && v[0] != v[2])
            tris.AddTriangle(v[0], v[2], v[3]);
    }
    // Reached with an empty selection, one without 3D faces, or one whose faces have all
    // collapsed.
    if (tris.GetNoTriangles() == 0) {
        reason = QStringLiteral("Selezionare almeno una faccia 3D.");
        return false;
    }
    const krt::Ref<qor::CEntTris> ent = CreateEntTris(document, &tris);
    return AddCreated(document, ent.get(), reason);
}

qor::CEnt* ChosenEntity(CQUOR& document, qor::EntType type)
{
    const qor::CEntCollection& selected = GetSelectedEntCollection(document);
    for (std::uint32_t i = 0; i < selected.GetNoEnts(); ++i)
        if (selected.GetEnt(i)->GetType() == type)
            return selected.GetEnt(i);
    qor::CEntTable* table = ActiveTable(document);
    if (!table)
        return nullptr;
    // Walks back from the end of the table, so the first match is the last entity of that type.
    for (qor::CEnt* ent = table->GetLast(); ent; ent = qor::CEntTable::GetPrev(ent))
        if (ent->GetType() == type)
            return ent;
    return nullptr;
}

} // namespace host
