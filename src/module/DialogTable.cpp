// The dialog commands of the controller: each id runs its dialog inside the placeholder operation, so that any
// running command ends first and the default operation comes back afterwards. A new dialog command is one row.
#include "core/CQUOR.h"
#include "core/CQUORMetaClass.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "dialogs/common/CQUORColorDialog.h"
#include "dialogs/dimstyle/CDlgDimStyMgr.h"
#include "dialogs/entry/CSnapSelectPntDialog.h"
#include "dialogs/options/COptPropertySheet.h"
#include "dialogs/osnap/OSnapDialogs.h"
#include "dialogs/pens/CQUORPenSettings.h"
#include "dialogs/purge/CDlgPurge.h"
#include "dialogs/snapgrid/CGridSnapCmdExecuted.h"
#include "dialogs/space/ucs/CUcsPropertySheet.h"
#include "dialogs/tables/LineWidthDialogs.h"
#include "dialogs/tables/TableDialogs.h"
#include "dialogs/textstyle/CTextStyleDialog.h"
#include "drawings/pages/CDrawingsSheet.h"
#include "imagecalib/linear/CImageCalibraLineareDialog.h"
#include "operations/base/IOperation.h"
#include "operations/base/PointInput.h"
#include "operations/default/COperationFoo.h"
#include "platform/image/CQUORImage.h"
#include "platform/model/tables/CLayer.h"
#include "platform/window/MessageBox.h"
#include "resources/strings/Str.h"
#include "view/CQUORView.h"

#include <QtWidgets/QWidget>

#include <array>

namespace {

using DialogRunner = void (*)(CQUOR& document, krt::GWnd* parent);

// The runner is a plain function pointer, so a row's lambda cannot capture: whatever a dialog
// needs must come from the controller or the parent window. It returns nothing, so a row deals
// with its dialog's result itself.
struct DialogRow
{
    long id;
    DialogRunner run;
};

// The ids are unique and found by linear search, so the rows may stand in any order; of two rows
// with the same id only the first would ever run. The array takes its length from the rows, so
// there is no count to keep in step.
constexpr std::array kDialogs = {
    DialogRow{25,
              [](CQUOR& document, krt::GWnd* parent) {
                  // There may be no current layer; the dialog then gets white as the layer's
                  // colour.
                  const qor::CLayer* layer = GetCurLayer(document);
                  CQUORColorDialog dialog(parent, &document, GetCurColor(document),
                                          layer ? layer->GetColor() : qor::color::White, qor::color::White, true);
                  // Closing the dialog in any other way leaves the current colour as it was.
                  if (dialog.doModal() == krt::id::Ok)
                      SetCurColor(document, dialog.GetColor());
              }},
    DialogRow{26, [](CQUOR& document, krt::GWnd*) { ShowLayerLtypeDlg(&document, 1); }},
    DialogRow{27, [](CQUOR& document, krt::GWnd*) { ShowLayerLtypeDlg(&document, 0); }},
    DialogRow{101,
              [](CQUOR& document, krt::GWnd*) {
                  CQUORLineWidthDialogDefault dialog(nullptr, document, GetCurLayer(document));
                  dialog.doModal();
              }},
    // The options sheet, on its mouse, cursor, colour or dynamic-input page.
    DialogRow{55, [](CQUOR& document, krt::GWnd* parent) { RunOptions(document, parent, 4); }},
    DialogRow{79, [](CQUOR& document, krt::GWnd* parent) { RunOptions(document, parent, 3); }},
    DialogRow{89, [](CQUOR& document, krt::GWnd* parent) { RunOptions(document, parent, 0); }},
    DialogRow{154, [](CQUOR& document, krt::GWnd* parent) { RunOptions(document, parent, 7); }},
    DialogRow{63, [](CQUOR& document, krt::GWnd* parent) { RunPenSettings(document, parent); }},
    DialogRow{29, [](CQUOR&, krt::GWnd* parent) { RunSnapGridDialog(dynamic_cast<CQUORView*>(parent)); }},
    DialogRow{56, [](CQUOR& document, krt::GWnd*) { document.ShowOSnapperSettings(); }},
    DialogRow{90, [](CQUOR& document, krt::GWnd* parent) { RunPolyDirDialog(document, parent); }},
    // A purge may have removed what the palette and the command line show: they reload the document.
    DialogRow{87,
              [](CQUOR& document, krt::GWnd* parent) {
                  RunPurgeDialog(document, parent);
                  CQUORMetaClass& registry = CQUORMetaClass::GetInstance();
                  // Both notifications go out however the purge dialog ended, since the row tests
                  // no result. The two calls differ only in their second argument.
                  registry.NotifyCurrentCadChange(&document, false, false);
                  registry.NotifyCurrentCadChange(&document, true, false);
              }},
    DialogRow{155, [](CQUOR& document, krt::GWnd* parent) { RunDrawingsDialog(document, parent); }},
    DialogRow{28, [](CQUOR& document, krt::GWnd* parent) { ShowTextStyleDlg(dynamic_cast<CQUORView*>(parent), document); }},
    DialogRow{91,
              [](CQUOR&, krt::GWnd* parent) {
                  // The cast gives null for a null parent and for a window that is not a
                  // CQUORView. No dialog opens then, yet runDialog still reports the id as
                  // handled.
                  if (auto* view = dynamic_cast<CQUORView*>(parent))
                      ShowDimStyleMgrDlg(*view);
              }},
    DialogRow{73, [](CQUOR& document, krt::GWnd* parent) { RunUcsManager(document, parent); }},
    DialogRow{57, [](CQUOR& document, krt::GWnd* parent) { document.RunDigitizerSetUp(parent); }},
    DialogRow{60, [](CQUOR& document, krt::GWnd* parent) { document.RunDigitizerGridCalibration(parent); }},
    DialogRow{61, [](CQUOR& document, krt::GWnd* parent) { document.RunDigitizerPointsCalibration(parent); }},
    // The linear calibration of the current image; without one there is nothing to place, and the user is told
    // so as by the other calibrations.
    DialogRow{50,
              [](CQUOR& document, krt::GWnd* parent) {
                  CQUORImage* image = document.GetCurImage();
                  if (!image) {
                      krt::MessageBox(parent, qor::LoadStr(qor::Str::NoCurrentImage), qor::LoadStr(qor::Str::Error),
                                      krt::mb::IconWarning);
                      // Only the row ends here: runDialog still returns true, and executeDialog
                      // still goes on to operationTerminated.
                      return;
                  }
                  if (RunImageCalibraLineareDialog(parent, document, *image) == krt::id::Ok)
                      redrawAllViews(document);
              }},
};

// The result points into the constant table, so it stays valid for the life of the program; it is
// null for an id without a row.
const DialogRow* FindDialog(long id)
{
    for (const DialogRow& row : kDialogs)
        if (row.id == id)
            return &row;
    return nullptr;
}

} // namespace

// Runs the dialog without touching the running operation; executeDialog adds that part around it.
// True means that a row was found, not that the user accepted the dialog.
bool CQUOR::runDialog(long id, CQUORView* parent)
{
    const DialogRow* row = FindDialog(id);
    if (!row)
        return false;
    row->run(*this, parent);
    return true;
}

void CQUOR::executeDialog(long id)
{
    CQUORView* parent = GetViewForDialog();
    // Both tests come before the placeholder starts, so a missing view or an unknown id leaves the
    // running command alone: 50 has a row and goes on, 51 has none and returns here.
    if (!parent || !FindDialog(id))
        return;
    initOperation1(krt::MakeRef<COperationFoo>(this));
    runDialog(id, parent);
    operationTerminated();
}

// Row 56 leads here. The dialog opens only when there is both an active operation to suspend and a
// view to act as parent.
void CQUOR::ShowOSnapperSettings()
{
    IOperation* operation = GetActiveOperation();
    CQUORView* parent = GetViewForDialog();
    if (!operation || !parent)
        return;
    // Events are still handled while the modal dialog is open, and the controller may drop the
    // operation meanwhile; this reference keeps it alive for the Resume below.
    const krt::Ref<IOperation> keep(operation);
    operation->Suspend();
    CQUOROSnapDialog dialog(parent, *this);
    if (dialog.doModal() == krt::id::Ok) {
        SetPlanimetricOSnapper(dialog.IsPlanOnly());
        SetOSnapper(dialog.IsRunning(), dialog.GetMask());
    }
    // Reached after OK and after cancel alike, so the Suspend above is matched in both cases.
    operation->Resume();
}

int DoSnapSelectPntDialog(CQUOR& quor, CQUORView* parent, krt::geom::PNT_3D& point)
{
    return RunSnapSelectPntDialog(parent, quor, point);
}
