// A document with one graphic drawing and a display-list manager of its own on a plan view of the window
// (0, 0)-(100, 100) at 101 x 101 pixels, so that world (x, y) is view pixel (x, 100 - y).
#pragma once

#include "core/CQUOR.h"
#include "core/CQuorIniFile.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentSettings.h"
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "displaylist/util/CLocalOriginStack.h"
#include "displaylist/util/DisplayEntWord.h"
#include "displaylist/util/PixelPoints.h"
#include "displaylist/visitor/CDisplayListVisitor.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/kit/ISingleton.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/render/C3DRndProjector.h"
#include "platform/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace displaylist::test {

// The size of a cell of the local-origin window: regions come back from cells.
inline constexpr double kCell = 1e-4;

// Gives each test a fresh application object with one drawing and a list manager over it, and
// takes them down again in reverse. Tests put entities into the drawing's table with the add
// helpers, have a visitor build them into lists, and read the result back as rows to compare or as
// pixels on a surface. The helpers share the one document, so a second manager made here shows the
// same entities as the first.
class Lists : public testing::Test
{
protected:
    void SetUp() override
    {
        // Singletons and the settings file outlive a test, so both go before the application
        // object is created; otherwise an earlier test's state could leak into this one. A
        // settings file that does not exist is no error for remove_all.
        krt::ISingleton::DestroyAll();
        std::filesystem::remove_all(CQuorIniFile().GetPath());
        // The lists of the raster family, which follow changes in place even without a view.
        CSystemVars::GetInstance().SetUseOpenGL(false);
        quor.reset(CreateQUOR(&transactions, &sink, nullptr, nullptr, nullptr, false));
        // A failure returns from here with drawing and lists still null; the test body is then
        // skipped, but TearDown still runs and copes with the empty pointers.
        ASSERT_TRUE(quor);
        qor::CDrawingManager& drawings = Data().GetDrawingManager();
        drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());
        drawing = drawings.AddDrawing(0, "Strato 1", true, false, false, true);
        lists = krt::Ref<CDisplayListManager>::Adopt(NewManager());
    }
    void TearDown() override
    {
        // The manager was given the application object's pointer, so it goes first; the undo list
        // is emptied while the document still exists.
        lists.reset();
        transactions.FreeUndoList();
        quor.reset();
        krt::ISingleton::DestroyAll();
    }

    // The caller owns the raw pointer returned and must put it in a Ref, as SetUp does.
    CDisplayListManager* NewManager()
    {
        auto* manager = new CDisplayListManager(quor.get(), false, 1.0, 0);
        // 101 pixels have 100 steps between them, so one step is exactly one unit and whole
        // coordinates fall on pixels.
        manager->GetWndVpt() = krt::geom::CWndVpt(krt::geom::RECT_2D(0, 0, 100, 100), 101, 101);
        manager->GetLocalOriginStack()->SetLocalOriginWindow(krt::geom::RECT_2D(0, 0, 100, 100));
        manager->SetProjSys(
            krt::geom::CProjSys({0, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis));
        return manager;
    }

    qor::CData& Data() { return *quor->GetData(); }

    template <class T>
    T* Add(qor::CDrawing* into = nullptr)
    {
        krt::Ref<T> ent = Data().GetObjectFactory()->template Create<T>();
        ent->SetLayer(Data().GetLayer0());
        ent->SetLtype(Data().GetLtypeByLayer());
        (into ? into : drawing)->GetEntTable().Add(ent.get());
        // The local reference ends here; the pointer stays good only as long as the entity table
        // keeps the entity.
        return ent.get();
    }
    qor::CEntLine* AddLine(double x0, double y0, double x1, double y1)
    {
        auto* line = Add<qor::CEntLine>();
        line->SetLine({x0, y0, 0}, {x1, y1, 0});
        return line;
    }

    void Build(CDisplayListManager& manager)
    {
        CDisplayListVisitor visitor(&manager, &manager.GetWndVpt(), manager.GetProjector(), false, true,
                                    manager.GetFactory(), false);
        manager.EnsureBuilt(visitor);
    }
    void Build() { Build(*lists); }

    // What a list holds, entity by entity, to compare two managers.
    struct TRow
    {
        const qor::CEnt* ent;
        std::uint32_t word;
        krt::geom::RECT_2D region;
        friend bool operator==(const TRow&, const TRow&) = default;
    };
    // Order counts, and entities compare by address, so only managers over the same document can
    // give equal rows.
    static std::vector<TRow> Rows(const CDisplayListManager& manager)
    {
        std::vector<TRow> rows;
        for (const TDisplayListPair& pair : manager.GetLists())
            for (const CDisplayEnt* ent = pair.list->First(); ent; ent = ent->Next())
                rows.push_back({ent->GetEnt(), ent->GetWord(), ent->GetRegion()});
        return rows;
    }
    // Draws the drawing's list into a surface that shows the manager's view.
    void DrawInto(render::test::Surface& surface)
    {
        surface.rendition->SetProjSys(
            krt::geom::CProjSys({0, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis));
        TDrawContext ctx;
        ctx.viewport = &lists->GetWndVpt();
        ctx.window = lists->GetLocalOriginStack();
        ctx.clipRect = {0, 0, 100, 100};
        ctx.rendition = surface.rendition.get();
        ctx.renderer = surface.renderer.get();
        CPixelPointBuffer buffer;
        ctx.points = &buffer;
        // Cells to view pixels: the window's upper-left corner as a cell, cells per pixel.
        double cw = 0, ch = 0;
        lists->GetLocalOriginStack()->GetCellSize(cw, ch);
        const krt::geom::PNT_2D& origin = lists->GetLocalOriginStack()->GetOrigin();
        // Row 0 is the top, hence 100 for y. With an origin of (50, 50) and cells of 1e-4, the
        // corner would be cell (-500000, 500000), at 10000 cells a pixel.
        ctx.pixelOriginX = (0.0 - origin.x) / cw;
        ctx.pixelOriginY = (100.0 - origin.y) / ch;
        ctx.scaleX = 1.0 / cw;
        ctx.scaleY = 1.0 / ch;
        lists->DrawDrawing(drawing, ctx, false, true, nullptr);
    }
    std::uint32_t Rgb(int index) const { return GetClrNo(*quor, index).Ref(); }

    // The application object holds pointers to these two, so they are declared before it and
    // destroyed after it.
    krt::CChangeTransactionManager transactions;
    IEventNotify sink;
    std::unique_ptr<CQUOR> quor;
    qor::CDrawing* drawing = nullptr;
    krt::Ref<CDisplayListManager> lists;
};

} // namespace displaylist::test
