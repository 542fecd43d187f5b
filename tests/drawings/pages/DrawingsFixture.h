/*
 * Routes every modal request of the program to one lambda, which answers from members that a test
 * sets. OpenDrawings stores a handler and types the command; when the drawings sheet asks to run,
 * the lambda passes its page and round to the handler, whose return value closes or continues the
 * sheet. Message texts are collected in messages. Order and Current then read the outcome from the
 * document itself, not from the page.
 */
#pragma once
// A drafting document whose graphic drawings are A, B and C in that order, B current and holding a line, and
// the drawings dialog answered by the test.

#include "core/CQUOR.h"
#include "drawings/pages/CDrawingsPage.h"
#include "drawings/pages/CDrawingsSheet.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/window/ModalSeam.h"
#include "support/Drafting.h"
#include "support/ModelEntities.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DrawingsDocument : public qor::test::Drafting
{
protected:
    void SetUp() override
    {
        Drafting::SetUp();
        qor::CDrawingManager& drawings = Manager();
        // The base set-up already leaves one drawing, which is renamed rather than added, so there
        // are exactly three.
        drawings.GetDrawingAtPos(0)->SetName("A");
        b = drawings.AddDrawing(0, "B", true, false, true, false);
        drawings.AddDrawing(0, "C", true, false, false, false);
        line = qor::test::AddNewEnt<qor::CEntLine>(*Doc().GetData(), *b);
        line->SetLine({0, 0, 0}, {10, 0, 0});
        // The members are read at the time of each request, so a test may change an answer even
        // while the sheet is open.
        seam = std::make_unique<krt::ModalSeam::Scope>([this](krt::ModalRequest& request) -> int {
            switch (request.kind) {
            case krt::ModalRequest::Kind::MessageBox:
                messages.push_back(request.text.str());
                return messageAnswer;
            case krt::ModalRequest::Kind::Dialog:
                // Without a handler the sheet is answered OK, while other dialogs are cancelled.
                if (auto* sheet = dynamic_cast<CDrawingsSheet*>(request.widget))
                    return onSheet ? onSheet(sheet->Page(), request.round) : krt::id::Ok;
                return onOther ? onOther(*static_cast<krt::GDlg*>(request.widget)) : krt::id::Cancel;
            case krt::ModalRequest::Kind::PopupMenu:
                return menuAnswer;
            default:
                return 0;
            }
        });
    }
    void TearDown() override
    {
        // Removed first, so that nothing in the base teardown calls back into this fixture.
        seam.reset();
        Drafting::TearDown();
    }

    qor::CDrawingManager& Manager() const { return Doc().GetData()->GetDrawingManager(); }
    // The drawings' names in drawing order.
    std::vector<std::string> Order() const
    {
        std::vector<std::string> names;
        for (std::uint32_t pos = 0; pos < Manager().GetNoDrawings(); ++pos)
            names.push_back(Manager().GetDrawingAtPos(pos)->GetName().str());
        return names;
    }
    std::string Current() const
    {
        // Only type 0, the graphic drawings, is asked; an empty string means that it has no
        // current drawing.
        const qor::CDrawing* active = Manager().GetActiveDrawing(0);
        return active ? active->GetName().str() : std::string();
    }
    // Opens the dialog from the command line; the handler works the page and answers the sheet.
    void OpenDrawings(std::function<int(CDrawingsPage&, int)> handler)
    {
        onSheet = std::move(handler);
        Type("_strati⏎");
    }

    qor::CDrawing* b = nullptr;
    qor::CEntLine* line = nullptr;
    std::vector<std::string> messages;
    int messageAnswer = krt::id::Yes;
    int menuAnswer = 0;
    std::function<int(CDrawingsPage&, int)> onSheet;
    std::function<int(krt::GDlg&)> onOther;
    std::unique_ptr<krt::ModalSeam::Scope> seam;
};
