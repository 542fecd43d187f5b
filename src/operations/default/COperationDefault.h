#pragma once
#include "operations/grips/CGripDrag.h"
#include "operations/grips/CGripHandler.h"
#include "operations/select/IOperationSelect.h"

#include <vector>

class IGrip;

// What the user works with between commands: selection by picks and windows, grips shown and dragged, the
// context menu, and the property palette's entity and point picks. The controller makes it in its constructor
// and never ends it; it is the first listener of the grip handler.
class COperationDefault final : public IOperationSelect, public CGripHandler::INotifier
{
public:
    // (logical, physical) states beyond those of IOperationSelect.
    enum class State : short
    {
        Selecting = 1,        // with physical 1 or 2
        DraggingGrips = 3,    // physical, logical stays 1
        PalettePickEnt = 4,   // logical, physical 1
        PalettePickPoint = 5, // both
    };
    // The palette's actions.
    enum class Action : long
    {
        PickEntity = 100,
        PickPoint = 101,
        BackToSelecting = 102,
        RebuildGrips = 103,
    };

    explicit COperationDefault(CQUOR* quor);
    ~COperationDefault() override;

    void SetValuePoint(int id, const krt::geom::PNT_3D& point) override;
    // Action 100 removes the grips first, then enters the entity pick.
    void DoAction(long id) override;
    void OnEnter() override;
    std::uint32_t AcceptGlobalOSnapper(std::uint32_t mask) const override;
    void OnRButtonDown(std::uint32_t flags, TViewPixel point) override;
    void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    void Suspend() override;
    void DeselectEntsAndRemoveGrips() override;
    std::uint32_t GetCursorType() const override;
    void OnEntsSelected(const qor::CEntCollection& ents) override;
    // One pass over the grips for the whole collection: deselecting n entities costs n.
    void OnEntsDeselected(const qor::CEntCollection& ents) override;

    // The first dragged grip, or null.
    IGrip* GetFirstSelectedGrip() const noexcept { return m_drag.GetFirst(); }

    // The property palette's side of its picks: it receives the picked point, or hears that its pick ended.
    class IPalettePick
    {
    public:
        virtual ~IPalettePick() = default;
        virtual void SetPickedPoint(const krt::geom::PNT_3D& point) = 0;
        virtual void ResumeQuickSelect() = 0;
    };
    // The palette registers itself while it exists (null when it goes).
    static void SetPalettePick(IPalettePick* palette) noexcept;
    static IPalettePick* GetPalettePick() noexcept;

    // CGripHandler::INotifier
    void OnAddGrips(std::uint32_t first) override;
    void OnRemovedEntGrips(std::uint32_t first) override;
    void OnRemovedGrips(std::span<const TGripRange> ranges) override;
    void OnRemoveAllGrips() override;
    void OnSelectGrip(std::uint32_t index) override;
    void OnUnselectGrip() override;

protected:
    // In state 3 each dragged grip's preview and a construction line from picked point 0; in state 5 a line from
    // the palette base point.
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using IOperationSelect::OnDrawOperationSkeleton;
    // A click on a grip starts a drag of every grip that coincides with it as the view shows it (their 2D
    // positions, not world x and y); the drag's elevation is the grip's z in the current UCS. A second click
    // commits the move, each entity after entityModify, in one undo step.
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    // Clears the selection and its grips (the dragged ones with them), and a window's pending first corner.
    void DeselectAll();
    // Right button or Esc during a drag: nothing moves.
    void CancelDrag();
    // Physical state 1 on a grip: the drag of every grip shown with it.
    void StartDrag(std::uint32_t hot);
    void ShowContextMenu(TViewPixel point);
    // Turns off the layers of the selected entities in one undo step, asking once about the current layer.
    void HideSelectionLayers();

    CGripDrag m_drag; // the grips that move with the hot grip
    // Forgets the dragged grips of the entity of the handler's grip at the index, which is about to go.
    void ForgetGripsOfEntAt(std::uint32_t index);
    krt::geom::PNT_3D m_paletteBase;
};

// Selects one entity (select true) or deselects it, announced to the document; the host's way to change the
// selection one entity at a time.
void NtfySelectedEnt(CQUOR& cad, qor::CEnt* ent, bool select);
