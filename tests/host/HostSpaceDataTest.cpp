/*
 * Turns plain text into point clouds and selected 3D faces into a triangulation, and checks that
 * command identifiers lead back to their actions. Cloud text is first parsed in memory, then
 * loaded from a file into a document, where the outcome is read back as the chosen entity.
 * Failures are judged by a false return and the exact Italian reason, and by the drawing keeping
 * what it had.
 */
#include "CHostDocument.h"
#include "CommandTable.h"
#include "SpaceData.h"

#include <core/CQUOR.h>
#include <core/api/DocumentApi.h>
#include <core/api/EntityCreation.h>
#include <platform/geometry/PntCld.h>
#include <platform/kit/CChangeTransactionManager.h>
#include <platform/model/data/CData.h>
#include <platform/model/data/CObjectFactory.h>
#include <platform/model/entities/CEnt3DFace.h>
#include <platform/model/entities/CEntPntCld.h>
#include <platform/model/entities/CEntTris.h>
#include <platform/model/tables/TableFunctions.h>

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

using namespace host;
using krt::geom::PNT_3D;

TEST(HostCloudText, EveryLineIsAPointAndABadLineIsNamedByItsNumber)
{
    struct Case
    {
        // A badLine of 0 means no line was refused; otherwise lines count from 1, blank ones
        // included, so "\n\n1,5 2 3\n" reports 3. One bad line voids the whole text: "1 2 3\n1
        // 2\n" gives no points although its first line is good.
        const char* text;
        std::uint32_t points;
        std::uint32_t badLine;
    };
    const Case cases[] = {
        {"1 2 3\n4 5 6\n", 2, 0},
        {"5000000.125\t1500000.5  12.75\r\n\n  \n7 8 9", 2, 0}, // tabs, CR, blank lines, no final newline
        {"1 2 3\n1 2\n", 0, 2},                                 // two numbers
        {"1 2 3\n4 5 6 7\n", 0, 2},                             // four
        {"\n\n1,5 2 3\n", 0, 3},                                // a decimal comma is no number
        {"1 2 nan\n", 0, 1},
        {"1 2 3x\n", 0, 1},
        {"", 0, 0},
        {"\n \n", 0, 0},
    };
    for (const Case& c : cases) {
        const TCloudText read = ReadCloudText(c.text);
        EXPECT_EQ(read.badLine, c.badLine) << c.text;
        EXPECT_EQ(read.points, c.points) << c.text;
        EXPECT_EQ(read.cloud != nullptr, c.points > 0) << c.text;
        // The cloud comes back as a bare pointer with a reference to give up, so each one made
        // here is released by hand.
        if (read.cloud)
            read.cloud->SubReference();
    }
    const TCloudText map = ReadCloudText("5000000.125 1500000.5 12.75\n5000001 1500000 13\n");
    ASSERT_TRUE(map.cloud);
    EXPECT_EQ(map.cloud->GetPnt(0), (PNT_3D{5000000.125, 1500000.5, 12.75})); // the reference keeps it exact
    // Only the first point is compared exactly; this one, 0.875 further along x, may differ by up
    // to a thousandth.
    EXPECT_NEAR(map.cloud->GetPnt(1).x, 5000001, 1e-3);
    map.cloud->SubReference();
}

TEST(HostCloudText, AFileBecomesOneUndoableCloudAndItIsTheOneChosen)
{
    CHostDocument document;
    const QString path = QDir::temp().filePath("quor-cloud-test.xyz");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1 1 0\n2 2 0\n3 3 1\n");
    file.close();
    QString reason;
    ASSERT_TRUE(LoadCloudFile(document.Cad(), path, reason)) << reason.toStdString();
    auto* cloud = dynamic_cast<qor::CEntPntCld*>(ChosenEntity(document.Cad(), qor::EntType::PointCloud));
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->GetPntCld()->GetNumPnts(), 3u);
    EXPECT_EQ(ChosenEntity(document.Cad(), qor::EntType::Triangulation), nullptr);

    // WriteOnly without Append empties the file, so the second load meets one good line and then
    // the bad one.
    file.open(QIODevice::WriteOnly);
    file.write("1 1 0\noops\n");
    file.close();
    EXPECT_FALSE(LoadCloudFile(document.Cad(), path, reason));
    EXPECT_EQ(reason.toStdString(), "Riga 2 non valida: attesi tre numeri «x y z».");
    QFile::remove(path);

    // A single undo must remove the cloud of the first load. Had the refused load left a step of
    // its own, this would take back that step and the cloud would remain.
    ASSERT_TRUE(document.Transactions().Undo());
    EXPECT_EQ(ChosenEntity(document.Cad(), qor::EntType::PointCloud), nullptr);
}

TEST(HostTriangulation, SelectedFacesShareTheirCorners)
{
    CHostDocument document;
    CQUOR& cad = document.Cad();
    QString reason;
    // With nothing selected the call fails and fills in the reason.
    EXPECT_FALSE(MakeTrisOfSelectedFaces(cad, reason));
    EXPECT_EQ(reason.toStdString(), "Selezionare almeno una faccia 3D.");

    const PNT_3D quad[4] = {{0, 0, 0}, {10, 0, 1}, {10, 10, 2}, {0, 10, 1}};
    const PNT_3D triangle[4] = {{10, 0, 1}, {20, 0, 0}, {10, 10, 2}, {10, 10, 2}}; // three corners: the last twice
    for (const PNT_3D* corners : {quad, triangle}) {
        const krt::Ref<qor::CEnt3DFace> face = cad.GetData()->GetObjectFactory()->Create<qor::CEnt3DFace>();
        face->SetVertexes({corners[0], corners[1], corners[2], corners[3]});
        qor::AddEnt(*cad.GetData(), face.get());
        // Each face joins the selection rather than replacing it; the count of three triangles
        // below needs both.
        DoSelectEnt(cad, face.get());
    }
    ASSERT_TRUE(MakeTrisOfSelectedFaces(cad, reason)) << reason.toStdString();
    auto* made = dynamic_cast<qor::CEntTris*>(ChosenEntity(cad, qor::EntType::Triangulation));
    ASSERT_TRUE(made);
    // The quad gives two triangles and the face with a repeated corner gives one. Of their 4 + 3
    // distinct corners, (10, 0, 1) and (10, 10, 2) are common to both, which leaves 5 vertices.
    EXPECT_EQ(made->GetTris().GetNoTriangles(), 3u);
    EXPECT_EQ(made->GetTris().GetNoVertices(), 5u);
}

} // namespace

namespace {

TEST(HostCommandIds, EveryHostRowComesBackAsItsAction)
{
    for (const host::CommandRow& row : host::CommandRows()) {
        // Library rows are skipped because they are identified by their number, not by an action.
        if (!row.IsLibraryCommand()) {
            EXPECT_EQ(host::ActionOfCommandId(host::CommandIdOfAction(row.action)), row.action) << row.label;
        }
    }
}

} // namespace
