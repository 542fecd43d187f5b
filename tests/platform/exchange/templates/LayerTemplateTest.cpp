/*
 * Exports a drawing's layers to a tab-separated template file and reads it back, into a fresh
 * drawing and into the one it came from. The fixture builds a source document with one linetype
 * holding a text and two layers, of which one uses it. Loading fills a LayerTemplate with new
 * layers and linetypes that are not yet in the drawing's tables. The remaining tests feed damaged
 * or unreachable files and compare the fault's line, code and message, with the output left as it
 * was.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/io/FaultMessages.h"
#include "platform/exchange/linetypes/LtypePattern.h"
#include "platform/exchange/templates/LayerTemplate.h"
#include "platform/kit/AtomicFile.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"

#include <filesystem>
#include <string>

namespace qor {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

krt::Ref<CData> NewDocument()
{
    return CData::Create("Grafica", CQuorSourceEvent::Create().get(), nullptr, nullptr);
}

class LayerTemplateFile : public ::testing::Test
{
protected:
    // The document is declared first because the linetype's text takes its style from it. The
    // pattern has four elements, with the text as number 2.
    LayerTemplateFile()
        : source(NewDocument()),
          folder(fs::temp_directory_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        fs::create_directories(folder);
        CLtypeComplexDashSeq dashes;
        dashes.AddDashDouble(0.5);
        dashes.AddDashDouble(-0.05);
        dashes.AddDashText(TEXT_3D(CTextContext("GAS", 0.1), GetStyleStandard(*source), {0.0, -0.05, 0.0}));
        dashes.AddDashDouble(-0.35);
        // The description holds a comma, a tab and a backslash. The tab is also the field
        // separator of the template, so it has to be escaped, and therefore so does the backslash.
        gas = CLtype::Create("GAS", "Condotta gas, media\tpressione \\ bassa", dashes);
        GetMainLtypeTable(*source)->Add(gas.get());

        CLayer* roads = AddNewLayer(*source, "Strade");
        // Together the two layers cover combined flags and a single one, an own linetype and the
        // built-in one, and an explicit and a default line width.
        roads->SetLayer("Strade", layerflag::Frozen | layerflag::Locked, 1, gas.get(), lw025);
        CLayer* fences = AddNewLayer(*source, "Recinzioni vecchie");
        // The name contains a blank, which must come through unquoted because only tabs part the
        // fields.
        fences->SetLayer(fences->GetName(), layerflag::Off, 42, GetLtypeContinuous(*source), lwDefault);
    }

    std::string PathOf(const char* name) const { return (folder / name).string(); }

    krt::Ref<CData> source;
    krt::Ref<CLtype> gas;
    fs::path folder;
};

TEST_F(LayerTemplateFile, AnExportedTemplateBringsItsLayersAndTheLinetypesTheyNeed)
{
    const std::string path = PathOf("piani.lyt");
    ASSERT_TRUE(SaveLayers(*source, path));
    // Layer 0 comes with the new document and is written first. GAS gets a line of its own ahead
    // of the layers that name it, while CONTINUOUS gets none. Line widths are written as numbers,
    // 7 for lw025 and 29 for the default, and a layer without flags has a dash.
    EXPECT_EQ(krt::ReadWholeFile(path).value_or(""),
              "qor4quor-layer-template\t1\n"
              "linetype\tGAS\tCondotta gas, media\\tpressione \\\\ bassa\t"
              "A,0.500000,-0.050000,[\"GAS\",Standard,S=0.100000,R=0.000000,X=0.000000,Y=-0.050000],-0.350000\n"
              "layer\t0\t7\tCONTINUOUS\t29\t-\n"
              "layer\tStrade\t1\tGAS\t7\tfrozen,locked\n"
              "layer\tRecinzioni vecchie\t42\tCONTINUOUS\t29\toff\n");

    // Into another drawing: the linetype comes along, new, and the layers use it.
    const krt::Ref<CData> target = NewDocument();
    LayerTemplate read;
    const LayerTemplateResult result = LoadLayers(*target, path, read);
    ASSERT_TRUE(result) << FaultMessage(*result.fault).str();
    // Fatal, since the element is used on the next line.
    ASSERT_EQ(read.ltypes.size(), 1u);
    const CLtype& ltype = *read.ltypes[0];
    EXPECT_EQ(ltype.GetName(), "GAS");
    EXPECT_EQ(ltype.GetDescription(), gas->GetDescription());
    EXPECT_EQ(FormatLtypePattern(ltype.GetDashSeq()), FormatLtypePattern(gas->GetDashSeq())); // styles differ
    // Loading has not put the linetype in any table; that is left to the caller.
    EXPECT_EQ(ltype.GetTable(), nullptr);
    // The text must point to the target's own standard style, not to the one of the drawing that
    // wrote the file.
    EXPECT_EQ(ltype.GetDash(2).GetText()->GetStyle(), GetStyleStandard(*target));

    ASSERT_EQ(read.layers.size(), 3u);
    const CLayer& roads = *read.layers[1];
    EXPECT_EQ(roads.GetName(), "Strade");
    EXPECT_EQ(roads.GetColor(), 1);
    // The same object and not just the same name: the layer refers to the linetype delivered
    // beside it in the result.
    EXPECT_EQ(roads.GetLtype(), &ltype);
    EXPECT_EQ(roads.GetLineWidth(), lw025);
    EXPECT_EQ(roads.GetFlags(), layerflag::Frozen | layerflag::Locked);
    const CLayer& fences = *read.layers[2];
    EXPECT_EQ(fences.GetName(), "Recinzioni vecchie");
    EXPECT_EQ(fences.GetColor(), 42);
    // A built-in linetype is resolved to the one the target already has.
    EXPECT_EQ(fences.GetLtype(), GetLtypeContinuous(*target));
    EXPECT_EQ(fences.GetFlags(), layerflag::Off);
    EXPECT_EQ(read.layers[0]->GetName(), "0");

    // Back into the drawing it came from: its own linetype serves and none is new.
    LayerTemplate again;
    // GAS is already in the source's table, so the layer is tied to that one and the list of new
    // linetypes stays empty.
    ASSERT_TRUE(LoadLayers(*source, path, again));
    EXPECT_THAT(again.ltypes, IsEmpty());
    ASSERT_EQ(again.layers.size(), 3u);
    EXPECT_EQ(again.layers[1]->GetLtype(), gas.get());
}

TEST_F(LayerTemplateFile, ADamagedTemplateIsReportedByFileAndLineAndChangesNothing)
{
    // The line does double duty: it is the expected place of the fault, and 1 also means that the
    // text is the whole file, without the header added.
    struct Case
    {
        const char* text;
        unsigned line;
        const char* reason;
    };
    const std::string header = "qor4quor-layer-template\t1\n";
    const Case cases[] = {
        {"", 1, "non e' un modello di piani"},
        {"*GAS,Gas\nA,1,-1\n", 1, "non e' un modello di piani"},
        {"qor4quor-layer-template\t2\nlayer\tA\t1\tCONTINUOUS\t0\t-\n", 1, "versione del formato non supportata"},
        {"layer\tA\t1\tCONTINUOUS\t0\n", 2, "riga non riconosciuta"},
        {"\nstrato\tA\t1\tCONTINUOUS\t0\t-\n", 3, "riga non riconosciuta"},
        {"layer\tA\\q\t1\tCONTINUOUS\t0\t-\n", 2, "riga non riconosciuta"},
        {"layer\tA\t0\tCONTINUOUS\t0\t-\n", 2, "colore non valido"},
        {"layer\tA\t256\tCONTINUOUS\t0\t-\n", 2, "colore non valido"},
        {"layer\tA\t1x\tCONTINUOUS\t0\t-\n", 2, "colore non valido"},
        {"layer\tA\t1\tDASHED\t0\t-\n", 2, "tipo linea non definito"},
        {"layer\tA\t1\tBYLAYER\t0\t-\n", 2, "tipo linea non definito"},
        {"layer\tA\t1\tCONTINUOUS\t24\t-\n", 2, "spessore di linea non valido"},
        {"layer\tA\t1\tCONTINUOUS\t0\toff,off\n", 2, "stato non valido"},
        {"layer\tA\t1\tCONTINUOUS\t0\tspento\n", 2, "stato non valido"},
        {"layer\tA/B\t1\tCONTINUOUS\t0\t-\n", 2, "nome non valido"},
        {"layer\tA\t1\tCONTINUOUS\t0\t-\nlayer\ta\t2\tCONTINUOUS\t0\t-\n", 3, "nome ripetuto"},
        {"linetype\tX\td\tA,-1,2\n", 2, "Il primo tratto deve essere non negativo"},
        {"linetype\tX\td\tA,1,-1\nlinetype\tx\td\tA,1,-1\n", 3, "nome ripetuto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = PathOf("bad.lyt");
        const std::string text = c.line == 1 ? c.text : header + c.text;
        ASSERT_TRUE(krt::WriteFileAtomically(path, text));
        LayerTemplate out;
        // A layer is put in beforehand, so that a loader that cleared or partly filled its output
        // before failing would be noticed.
        out.layers.push_back(CLayer::Create("kept"));
        const LayerTemplateResult result = LoadLayers(*source, path, out);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.fault->line, c.line);
        // The expected message is assembled from the path, the line and the reason, so the whole
        // sentence is compared and not just a part.
        EXPECT_EQ(FaultMessage(*result.fault), "Il modello di piani " + path + " non e' valido alla linea " +
                                                   std::to_string(c.line) + ": " + c.reason);
        ASSERT_EQ(out.layers.size(), 1u);
        EXPECT_EQ(out.layers[0]->GetName(), "kept");
        EXPECT_THAT(out.ltypes, IsEmpty());
    }
}

TEST_F(LayerTemplateFile, FilesThatCannotBeReadOrWrittenAreReported)
{
    LayerTemplate out;
    // Nothing writes this file, so the load fails on reading, before any line could be at fault.
    const std::string missing = PathOf("missing.lyt");
    const LayerTemplateResult read = LoadLayers(*source, missing, out);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.fault->code, LayerTemplateError::ReadFailed);
    // Only the beginning is compared; what follows the colon is the reason for the failure, which
    // this test leaves open.
    EXPECT_THAT(FaultMessage(*read.fault).str(),
                ::testing::StartsWith("Impossibile leggere il file " + missing + ": "));

    // The parent folder does not exist, and saving must neither succeed nor create it along with
    // the file.
    const std::string nowhere = (folder / "no such folder" / "piani.lyt").string();
    const LayerTemplateResult written = SaveLayers(*source, nowhere);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.fault->code, LayerTemplateError::SaveFailed);
    EXPECT_THAT(FaultMessage(*written.fault).str(),
                ::testing::StartsWith("Impossibile salvare il file " + nowhere + ": "));
    EXPECT_FALSE(fs::exists(nowhere));
}

} // namespace
} // namespace qor
