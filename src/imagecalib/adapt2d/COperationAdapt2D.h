#pragma once
#include "imagecalib/adapt2d/CDlgAdapt2D.h"
#include "imagecalib/fit/CAdapt2DSolver.h"
#include "operations/select/IOperationSelect.h"
#include "platform/model/entities/IEntVisitor.h"
#include <QtCore/QPointer>

#include <memory>
#include <vector>

namespace qor {
class CDrawing;
class CEnt;
class CEntTransformVisitor;
} // namespace qor

// Moves, turns and scales the selected entities so that points picked on them land on picked targets ("_adapt2d",
// op 100): a least-squares similarity fitted to the pairs, which the modeless dialog lists. Started with a non-zero
// parameter the selection is shown already transformed (the sources are then picked on the moving picture). Pairs
// are taken and the fit applied in the current UCS, whatever the branch; OK applies it as one undo step, every
// other ending (Annulla, Esc, another command) leaves the entities where they were.
class COperationAdapt2D final : public IOperationSelect, private IDlgAdapt2DNotification
{
public:
    static constexpr long kNumber = 100;
    enum class State : short
    {
        Pick = 1,
        SecondCorner = 2,
        Source = 10,
        Target = 11,
    };
    enum class Action : long
    {
        Select = 1,
        Confirmed = 2,
        FirstPoint = 3,
        NextPoint = 4,
        Start = action::kStart,
    };

    explicit COperationAdapt2D(CQUOR* quor, std::int64_t param = 0);
    ~COperationAdapt2D() override;

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void Init(CQUORView* view) override;
    void OperationReplaced() override;
    std::uint32_t GetCursorType() const override;

    // For the tests and the host: the dialog while the command runs, null otherwise.
    CDlgAdapt2D* GetDialog() const noexcept { return m_dialog; }

protected:
    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using IOperationSelect::OnDrawOperationSkeleton;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    // IDlgAdapt2DNotification
    void OnModeChanged(int mode) override;
    void OnPairsChanged() override;
    void OnKeepElevationChanged(bool keep) override;
    void OnDialogCancel() override;
    void OnDialogOK() override;

    void Start();
    void EnterStep();
    void AddPair();
    void DropPendingSource();
    // The visitor of the current fit; null when it moves nothing or cannot be applied (no valid fit).
    std::unique_ptr<qor::CEntTransformVisitor> MakeVisitor();
    void RefreshPreview();
    void ShowFit();
    void AskCancel();
    // Puts the entities back, applies the fit (only when asked, as one undo step), closes the dialog and ends.
    void FinishStep(bool apply);
    // Ends the command from a dialog or a key: the controller is told, since no view event will look.
    void EndFromHandler(bool apply);

    qor::CAdapt2DSolver m_solver;
    std::vector<krt::Ref<qor::CEnt>> m_ents;
    std::vector<qor::CDrawing*> m_drawings;
    std::vector<krt::Ref<qor::CEnt>> m_clones;
    bool m_keepElevation = true;
    bool m_question = false;
    bool m_preview;
    bool m_started = false;
    QPointer<CDlgAdapt2D> m_dialog;
};

// Tells whether an entity lies in a plane parallel to the user system's XY plane; kinds without a plane of their
// own count as lying in it.
class CEntNotCoPlanarToUcsvisitor final : public qor::IEntVisitor
{
public:
    explicit CEntNotCoPlanarToUcsvisitor(const krt::geom::VECTOR_3D& ucsZ) : m_z(ucsZ) {}
    bool IsCoPlanar(qor::CEnt& ent);

    void visit(qor::CEntDimensionAngular3Pt& ent) override;
    void visit(qor::CEntDimensionAligned& ent) override;
    void visit(qor::CEntDimensionLinear& ent) override;
    void visit(qor::CEntSolid& ent) override;
    void visit(qor::CEntHatch& ent) override;
    void visit(qor::CEntAttrib& ent) override;
    void visit(qor::CEntFixedInsert& ent) override;
    void visit(qor::CEntInsert& ent) override;
    void visit(qor::CEntAttdef& ent) override;
    void visit(qor::CEntText& ent) override;
    void visit(qor::CEntPolyline2D& ent) override;
    void visit(qor::CEntEllipse& ent) override;
    void visit(qor::CEntArc& ent) override;
    void visit(qor::CEntCircle& ent) override;

private:
    void Test(const qor::CEnt& ent);

    krt::geom::VECTOR_3D m_z;
    bool m_coplanar = true;
};
