/*
 * Pastes a drawing or text from the clipboard into the document, as often as the user gives a
 * point. The constructor reads the clipboard into a private document, where TakeContent gathers
 * the entities and a reference corner. Each paste point then moves those entities, copies them
 * into the real document under one undo record and moves them back for the next paste. A failed
 * read is kept as a message until Init, which shows it and ends the command.
 */
#include "drawings/paste/COperationPaste.h"

#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/QuorModule.h"
#include "core/io/FaultMessages.h"
#include "core/undo/CPasteCmdExecuted.h"
#include "displaylist/iter/CCalcEntBdryVisitor3D.h"
#include "drawings/clipboard/CClipboardCadReader.h"
#include "drawings/copy/CQUORCopy.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/entityops/CCalcVolumeVisitor.h"
#include "platform/entityops/CEntTransformVisitor.h"
#include "platform/exchange/DwgEntryPoints.h"
#include "platform/geometry/ProjSys.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/EntityCreation.h"
#include "platform/model/tables/CUcs.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/MessageBox.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"

#include <limits>

namespace {

using State = COperationBaseTool::State;
constexpr short kSecondPoint = static_cast<short>(State::SecondPoint);

} // namespace

COperationPaste::COperationPaste(CQUOR* quor, std::int64_t param) : COperationBaseTool(quor, kNumber, param)
{
    // The private document must exist first, because reading the clipboard writes into it.
    StartPrivateDocument();
    m_error = ReadClipboard();
}

COperationPaste::~COperationPaste()
{
    // The collection refers to entities of the private document, so it is emptied before that
    // document goes; the undo list is also freed while the document still exists.
    m_pasted.RemoveAll();
    if (m_private) {
        m_private->stopExecute();
        m_privateTransactions.FreeUndoList();
        m_private.reset();
    }
}

void COperationPaste::StartPrivateDocument()
{
    m_private.reset(CreateQUOR(&m_privateTransactions, &m_privateSink, nullptr, nullptr, nullptr, true));
    m_private->DontSaveQuorVars();
    // The private drawing stands for the document's graphic drawing, with its name and values, so that a
    // paste lands there and changes nothing of it.
    const qor::CDrawingManager& mine = GetQUOR().GetData()->GetDrawingManager();
    const qor::CDrawing* target = mine.GetActiveDrawing(0);
    qor::CDrawingManager& drawings = m_private->GetData()->GetDrawingManager();
    // Without an active drawing of type 0 in the document, the private one gets a default name and
    // is visible and unlocked.
    qor::CDrawing* drawing =
        drawings.AddDrawing(0, target ? target->GetName() : krt::String("Strato 1"),
                            target ? target->IsVisible() : true, target ? target->IsLocked() : false, true, false);
    if (target) {
        drawing->SetUseColor(target->UseColor());
        drawing->SetColor(target->GetColor());
    }
}

// Returns an empty string on success, otherwise the message to show.
krt::String COperationPaste::ReadClipboard()
{
    const CClipboardCadReader clipboard;
    // Drawing data goes before text: a program that offers a drawing usually offers its text as well. The
    // candidates are tried in order: the file named, then the drawings embedded as "Embed Source" and
    // "Native".
    krt::String path, embedded, native;
    if (clipboard.ReadForeignDrawing(path, embedded, native)) {
        krt::String reason;
        // The first candidate that yields entities wins. If all fail, the text is not tried, and
        // the message carries the reason of the last candidate the reader refused.
        for (const krt::String* candidate : {&path, &embedded, &native})
            if (!candidate->IsEmpty() && ImportDrawing(*candidate, reason))
                return {};
        krt::String error = qor::LoadStr(qor::Str::PasteCannotPasteDrawing);
        if (!reason.IsEmpty())
            error += "\n" + reason;
        return error;
    }
    if (clipboard.IsTextPresent()) {
        krt::String text;
        if (clipboard.GetText(text) && PasteText(text))
            return {};
        return qor::LoadStr(qor::Str::PasteNoText);
    }
    return qor::LoadStr(qor::Str::PasteNothing);
}

bool COperationPaste::ImportDrawing(const krt::String& path, krt::String& reason)
{
    qor::CData& data = *m_private->GetData();
    qor::CFileDWGReaderErrorDesc error;
    qor::CFileReaderMessageLoggerEmpty logger;
    if (!qor::ImportDWG(data, path.c_str(), GetQUOR().GetNoImages() != 0 ? 1 : 0, error, logger, nullptr)) {
        reason = qor::ReadErrorMessage(error);
        return false;
    }
    // A file that is read but yields no entities also fails, though it leaves the reason as it
    // was.
    return TakeContent();
}

// Builds one text entity at the origin with the private document's current style, layer and line
// type, then takes the same path as an imported drawing.
bool COperationPaste::PasteText(const krt::String& text)
{
    qor::CData& data = *m_private->GetData();
    qor::CDrawing* drawing = data.GetDrawingManager().GetActiveDrawing(0);
    if (!drawing)
        return false;
    const qor::TEXT_3D record(qor::CTextContext(text, 1.0, 0.0, 1.0, 0.0), GetCurStyle(*m_private),
                              krt::geom::PNT_3D(0, 0, 0));
    qor::TEntCreation common;
    common.layer = GetCurLayer(*m_private);
    common.ltype = GetCurLtype(*m_private);
    common.color = 7;
    common.lineWidth = qor::lwByLayer;
    const krt::Ref<qor::CEntText> ent = qor::CreateEntText(*data.GetObjectFactory(), common, record);
    if (!ent)
        return false;
    drawing->GetEntTable().Add(ent.get(), true);
    return TakeContent();
}

bool COperationPaste::TakeContent()
{
    CQUOR& quor = GetQUOR();
    // The UCS that came with the content is kept before the document's may replace it below; the
    // corner is measured in it.
    m_pastedUcs = GetCurUcsRefSys(*m_private);
    // Pasted coordinates count in the document's current UCS.
    const qor::CUcs* current = GetCurUcs(quor);
    if (current && current != GetPredefinedUcs(1)) {
        const krt::geom::CRightRefSys& frame = current->GetRefSys();
        SetCurUcs(*m_private, frame.GetOrigin(), frame.GetXAxis(), frame.GetYAxis());
    }
    qor::CDrawing* drawing = m_private->GetData()->GetDrawingManager().GetActiveDrawing(0);
    if (!drawing)
        return false;
    std::vector<qor::CEnt*> ents;
    // The entities are listed before any is transformed, so the walk over the table is finished
    // when the changes begin.
    qor::CEntTable::Walk walk(drawing->GetEntTable());
    while (qor::CEnt* ent = walk.GetNext())
        ents.push_back(ent);
    if (ents.empty())
        return false;

    // The lower corner of the content, in the plane of its UCS when a view shows it, else of its box.
    krt::geom::PNT_3D corner;
    if (CQUORView* view = quor.GetActiveView()) {
        const krt::geom::CProjSys plane(m_pastedUcs.GetOrigin(), m_pastedUcs.GetXAxis(), m_pastedUcs.GetYAxis(), false,
                                        0.1, -0.09, std::numeric_limits<double>::infinity());
        CCalcEntBdryVisitor3D::CEntBdryComputer bounds(plane, view->GetWndVpt());
        krt::geom::RECT_2D all;
        for (const qor::CEnt* ent : ents) {
            krt::geom::RECT_2D one;
            all.updateRegion(bounds.Compute(one, *ent));
        }
        // The corner need not lie on an entity: boxes with lower corners (2, 3) and (4, 1) give
        // (2, 1, 0).
        corner = krt::geom::PNT_3D(all.xmin, all.ymin, 0);
    } else {
        krt::geom::RECT_3D box;
        qor::CCalcVolumeVisitor volume;
        for (const qor::CEnt* ent : ents)
            volume.CalcVolume(*ent, box);
        corner = box.minPnt();
    }
    // The content moves into the document's UCS: so does its corner.
    const krt::geom::CRightRefSys& privateUcs = GetCurUcsRefSys(*m_private);
    // With a UCS whose origin is (10, 0, 0) and whose axes are the world's, corner (2, 1, 0)
    // becomes (12, 1, 0). Corner and entities must use the same UCS, or the content would land
    // away from the picked point.
    m_reference = privateUcs.ToWorld(corner);
    qor::CEntRotateVisitor toWorld(m_private->GetData()->GetObjectFactory(), privateUcs.GetToWorldMatrix(), 1.0);
    for (qor::CEnt* ent : ents) {
        ent->Accept(toWorld);
        m_pasted.Add(ent);
    }
    return m_pasted.GetNoElems() != 0;
}

void COperationPaste::Init(CQUORView* view)
{
    COperationBaseTool::Init(view);
    if (m_error.IsEmpty())
        return;
    // Without an active view no message appears, but the command ends all the same.
    if (CQUORView* active = GetQUOR().GetActiveView())
        krt::MessageBox(active, m_error, qor::LoadStr(qor::Str::Error), krt::mb::Ok | krt::mb::IconError);
    Quit();
}

void COperationPaste::Quit()
{
    cancel();
    LeaveSecondPoint();
    Finish();
}

bool COperationPaste::AcceptAction(long id) const
{
    return id == static_cast<long>(Action::PastePoint) || id == static_cast<long>(Action::Start) ||
           COperationBaseTool::AcceptAction(id);
}

void COperationPaste::DoAction(long id)
{
    switch (static_cast<Action>(id)) {
    case Action::PastePoint:
        // The action is recorded before prompting, because a prompt state of -1 is resolved to the
        // current action.
        SetCurrentAction(id);
        GetPntByDlgPrompt(2, 3);
        break;
    case Action::Start:
        SetCurrentAction(id);
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
        break;
    default:
        // Goes straight to IOperation, passing over COperationBaseTool's own handling.
        IOperation::DoAction(id);
        break;
    }
}

void COperationPaste::OnEnter()
{
    if (CPromptInterface::GetInstance().SubmitTypedInput(true))
        Quit();
}

void COperationPaste::SetDlgPromptNextState(int state)
{
    // -1 asks again for the current action; ids other than Start and PastePoint go to the base
    // with the state as given.
    const long id = state == -1 ? GetCurrentAction() : state;
    if (id == static_cast<long>(Action::Start) && GetNoState() != kSecondPoint)
        SetState(kSecondPoint); // the paste point is asked at once, whatever the selection
    if (id == static_cast<long>(Action::Start) || id == static_cast<long>(Action::PastePoint)) {
        Ask(Action::PastePoint, qor::Str::PasteSpecifyPoint, {}, answer::kPoint);
        return;
    }
    COperationBaseTool::SetDlgPromptNextState(state);
}

void COperationPaste::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    // The preview runs from the reference corner to the current point, the same displacement that
    // the paste applies.
    if (mark && GetNoState() == kSecondPoint && m_pasted.GetNoElems() != 0)
        mark->AddTransfEntity(m_reference, GetCurrentPoint(), 1.0, 0.0, m_pasted);
}

void COperationPaste::doLButtonDown(IOperationAdjustment adjustment)
{
    // A pre-selection's base point goes on as the base's; the paste point is this command's own.
    if (GetNoState() != kSecondPoint) {
        COperationBaseTool::doLButtonDown(adjustment);
        return;
    }
    IOperationSelect::doLButtonDown(adjustment);
    // Tested again because a click that leaves this state during the base call must paste nothing.
    if (GetNoState() == kSecondPoint) {
        m_pastePoint = GetCurrentPoint();
        ApplyToSelection();
    }
}

void COperationPaste::ApplyToSelection()
{
    CQUOR& quor = GetQUOR();
    // Reference (2, 1, 0) and paste point (10, 5, 0) give (8, 4, 0).
    const krt::geom::VECTOR_3D displacement = m_pastePoint - m_reference;
    qor::CObjectFactory* factory = m_private->GetData()->GetObjectFactory();
    auto moveAll = [&](const krt::geom::VECTOR_3D& by) {
        qor::CEntMoveVisitor move(by, factory);
        qor::CEntCollection::Walk walk(m_pasted);
        while (qor::CEnt* ent = walk.GetNext())
            ent->Accept(move);
    };
    // The copy reads from the private document, so the entities must stand at their target before
    // it runs.
    moveAll(displacement);
    {
        const krt::CEventBracket change(quor.GetQuorSourceEvent());
        // Created before the copy and finished after it, so that the record spans everything the
        // copy changes.
        auto record = std::make_unique<CPasteCmdExecuted>(&quor, *m_private->GetData());
        CQUORCopy copy(m_private.get(), &quor);
        // Only the first paste of this command asks for point lights; later ones leave them out.
        copy.SetAddPointLights(!m_lightsAdded);
        copy.Esegui();
        m_lightsAdded = true;
        record->Finish();
        // The release passes ownership on; a record without changes is destroyed here and adds no
        // undo step.
        if (record->HasChanges())
            AddCmdExecuted(record.release());
    }
    // Puts the entities back at the reference corner, otherwise the next displacement would add to
    // this one.
    moveAll(-displacement);
    // The command stays active and asks for another paste point.
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
    rejectPoint();
}
