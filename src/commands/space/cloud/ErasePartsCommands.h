#pragma once
#include "operations/select/IOperationSelect.h"
#include "platform/geometry/Plane.h"
#include "platform/geometry/Point.h"

#include <vector>

class IProjector;
namespace krt::geom {
class CProjSys;
class CWndVpt;
} // namespace krt::geom
namespace qor {
class CEntPntCld;
class CEntTris;
} // namespace qor

// The space a click or a window picks in: the view's four side planes moved in to the window or to a square
// about the click, and the tolerance of a click in world units.
struct TPickVolume
{
    std::vector<krt::geom::PLANE_3D> planes;
    double tolerance = 0.0; // two pixels plus the cursor's search size
};
// The side planes of the whole view and the click tolerance.
TPickVolume ViewPickVolume(const krt::geom::CProjSys& proj, const krt::geom::CWndVpt& viewport,
                           std::uint32_t searchSize);
// Bounds the volume by the window of two corners.
void BoundToWindow(TPickVolume& volume, const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b);
// Bounds the volume by the square of half side `tolerance` about the click.
void BoundToClick(TPickVolume& volume, const krt::geom::PNT_3D& click);

// What the two erase commands share: clicks pick single parts of one object, a click beside them starts a
// window, the window's second corner picks every part inside, and Enter (or the right button) deletes what was
// picked. The selection lives in the object; the commands record no undo step and ask no veto. A command given
// no object ends at once and changes nothing.
class CErasePartsOperation : public IOperationSelect
{
public:
    enum class Action : long
    {
        Select = action::kStart,
    };

    void Init(CQUORView* view) override;
    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    void OnEntsRemoved(const qor::CEntCollection& removed) override;
    void Finish() override;
    void OperationReplaced() override;

protected:
    CErasePartsOperation(CQUOR* quor, long number);
    ~CErasePartsOperation() override;

    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;

    // The object: null when none was given or it left the model.
    virtual qor::CEnt* Object() const = 0;
    virtual void ForgetObject() = 0;
    // The parts inside the window (of the projected corners a and b) join the selection; false when none did.
    virtual bool PickWindow(const TPickVolume& volume, const IProjector& projector, const krt::geom::PNT_2D& a,
                            const krt::geom::PNT_2D& b) = 0;
    // The part at the projected click joins the selection; false when there is none within the tolerance.
    virtual bool PickSingle(const TPickVolume& volume, const IProjector& projector, const krt::geom::PNT_2D& click) = 0;
    virtual void DeleteSelected() = 0;
    virtual void DeselectAll() = 0;
    // Some part is picked.
    virtual bool HasPicks() const = 0;

private:
    // Enter with the picks: they are deleted and the command ends; a window waiting for its corner stays open.
    void Conclude();
    // The object leaves the command: its selection is dropped and the view shows it.
    void ReleaseObject();
    void Regenerate() const;
};

// "_pntCldDelPnts" (op 157): points of a point cloud entity.
class COperationErasePntCld final : public CErasePartsOperation
{
public:
    static constexpr long kNumber = 157;
    COperationErasePntCld(CQUOR* quor, long number, std::int64_t param);
    krt::Ref<IEntSelectorStrategy> GetSelectFilterStrategy() const override;

protected:
    ~COperationErasePntCld() override;
    qor::CEnt* Object() const override;
    void ForgetObject() override { m_cloud = nullptr; }
    bool PickWindow(const TPickVolume& volume, const IProjector& projector, const krt::geom::PNT_2D& a,
                    const krt::geom::PNT_2D& b) override;
    bool PickSingle(const TPickVolume& volume, const IProjector& projector, const krt::geom::PNT_2D& click) override;
    void DeleteSelected() override;
    void DeselectAll() override;
    bool HasPicks() const override;

private:
    qor::CEntPntCld* m_cloud;
};

// "_delTri" (op 158): triangles of a triangulation entity.
class COperationEraseTri final : public CErasePartsOperation
{
public:
    static constexpr long kNumber = 158;
    COperationEraseTri(CQUOR* quor, long number, std::int64_t param);
    krt::Ref<IEntSelectorStrategy> GetSelectFilterStrategy() const override;

protected:
    ~COperationEraseTri() override;
    qor::CEnt* Object() const override;
    void ForgetObject() override { m_tris = nullptr; }
    bool PickWindow(const TPickVolume& volume, const IProjector& projector, const krt::geom::PNT_2D& a,
                    const krt::geom::PNT_2D& b) override;
    bool PickSingle(const TPickVolume& volume, const IProjector& projector, const krt::geom::PNT_2D& click) override;
    void DeleteSelected() override;
    void DeselectAll() override;
    bool HasPicks() const override;

private:
    qor::CEntTris* m_tris;
};
