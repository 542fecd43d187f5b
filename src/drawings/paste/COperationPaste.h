#pragma once
#include "commands/modify/COperationBaseTool.h"
#include "core/IEventNotify.h"
#include "platform/geometry/RefSys.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/kit/String.h"
#include "platform/model/entities/CEntCollection.h"

#include <memory>

// Pastes what the clipboard holds ("_pasteclip", "incolla", op 156): a drawing another program put there
// (the path of a drawing file, or a drawing embedded as "Embed Source" or "Native") or plain text, read once
// into a private document when the command starts. Each click (or typed point) places the pasted entities
// with the lower corner of their extents on the point, as one undo step that also puts back every layer,
// style, block, drawing, light and current setting the paste overwrote or added. The command stays until
// Enter or Esc; the point lights of the pasted drawing are added at the first placement only.
class COperationPaste final : public COperationBaseTool
{
public:
    static constexpr long kNumber = 156;
    enum class Action : long
    {
        PastePoint = 1,
        Start = action::kStart,
    };

    explicit COperationPaste(CQUOR* quor, std::int64_t param = 0);
    ~COperationPaste() override;

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    void Init(CQUORView* view) override;

    // The lower corner of the pasted content, in world coordinates.
    const krt::geom::PNT_3D& GetReferencePoint() const noexcept { return m_reference; }
    const qor::CEntCollection& GetPastedEnts() const noexcept { return m_pasted; }

protected:
    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using COperationBaseTool::OnDrawOperationSkeleton;
    void doLButtonDown(IOperationAdjustment adjustment) override;
    void ApplyToSelection() override;

private:
    // Reads the clipboard into the private document; the error text when nothing can be pasted.
    krt::String ReadClipboard();
    bool ImportDrawing(const krt::String& path, krt::String& reason);
    bool PasteText(const krt::String& text);
    // The steps after the content arrived: the UCS, the reference point, the pasted entities.
    bool TakeContent();
    void StartPrivateDocument();
    void Quit();

    IEventNotify m_privateSink;
    krt::CChangeTransactionManager m_privateTransactions;
    std::unique_ptr<CQUOR> m_private;
    krt::geom::PNT_3D m_reference;
    krt::geom::PNT_3D m_pastePoint;
    krt::geom::CRightRefSys m_pastedUcs;
    qor::CEntCollection m_pasted;
    krt::String m_error; // set when the clipboard gave nothing to paste: the command ends at Init
    bool m_lightsAdded = false;
};
