#pragma once
#include "operations/grips/CGripDrag.h"
#include "operations/grips/CGripHandler.h"
#include "operations/select/IOperationSelect.h"

#include <vector>

class IGrip;

// What the default operation tells the property palette, which registers itself: the point clicked in its
// point pick, and the end of its object pick with the right button.
class IPalettePickListener
{
public:
    virtual ~IPalettePickListener() = default;
    virtual void SetPickedPoint(const krt::geom::PNT_3D& point) = 0;
    virtual void ResumeQuickSelect() = 0;
};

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
    // The palette's actions: 100 the object pick (nothing selected, no grips), 101 the point pick from the
    // palette's base point, 102 back to selecting, 103 the same with the selection gripped again.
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

    // The one palette of the process, or null.
    static void SetPalettePickListener(IPalettePickListener* listener) noexcept { s_palette = listener; }
    static IPalettePickListener* GetPalettePickListener() noexcept { return s_palette; }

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
    CGripDrag m_drag; // the grips that move with the hot grip
    // Forgets the dragged grips of the entity of the handler's grip at the index, which is about to go.
    void ForgetGripsOfEntAt(std::uint32_t index);
    krt::geom::PNT_3D m_paletteBase;
    static inline IPalettePickListener* s_palette = nullptr;
};
