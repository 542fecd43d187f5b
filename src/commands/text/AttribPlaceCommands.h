#pragma once
#include "operations/select/IOperationSelect.h"
#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/tables/CBlock.h"

#include <set>
#include <vector>

// Moves or turns single attributes of inserts, the inserts staying as they are. Attributes are picked one by
// one (a pick replaces the picks before it, with Ctrl it adds or removes one) or by a window over inserts;
// while they are placed, a preview of each follows the cursor and their inserts show selected; the click
// that places them writes their new text frames as one undo step.
class COperationBaseAttrib : public IOperationSelect
{
public:
    static constexpr short kPlacing = 11;
    enum class Action : long
    {
        Select = 1,
        Point = 2,
        Start = action::kStart,
    };
    enum class Option : int
    {
        CtrlKeepsPicking = 201,
        KeepPicking = 202,
    };

    long GetValueLong(int id) const override;
    void SetValueLong(int id, long value) override;
    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    std::uint32_t AcceptGlobalOSnapper(std::uint32_t) const override { return 0; }
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void SetCtrlPressed(bool pressed) override;
    // The button's own Control flag counts as Control held, whatever key message came before.
    void OnLButtonDown(std::uint32_t flags, TViewPixel point) override;
    std::uint32_t GetCursorType() const override;
    krt::Ref<IEntSelectorStrategy> GetSelectFilterStrategy() const override;

    std::size_t GetNoPicked() const noexcept { return m_picked.size(); }

protected:
    struct TPickedAttrib
    {
        qor::CEntBlockInsert* insert;
        qor::CEntAttrib* attrib;
        krt::Ref<qor::CEntBlockInsert> preview; // a copy of the insert holding only a copy of the attribute
        qor::CEntAttrib* previewAttrib = nullptr;
    };

    COperationBaseAttrib(CQUOR* quor, long number, std::int64_t param);
    ~COperationBaseAttrib() override;

    virtual bool AcceptAttrib(const qor::CEntBlockInsert& insert, const qor::CEntAttrib& attrib) const;
    virtual qor::Str PointPrompt() const = 0;
    // The placing phase starts at the point: the previews stand where the attributes are.
    virtual void StartPlacing(const krt::geom::PNT_3D& at) = 0;
    // The previews follow the cursor to the point.
    virtual void FollowTo(const krt::geom::PNT_3D& at) = 0;
    virtual void DrawGuide(COperationSkeletonMark&, const krt::geom::PNT_3D&) {}

    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using IOperation::OnDrawOperationSkeleton;
    void doLButtonDown(IOperationAdjustment adjustment) override;

    std::vector<TPickedAttrib>& Picked() noexcept { return m_picked; }

private:
    bool TogglePickedAttrib(qor::CEntBlockInsert& insert, qor::CEntAttrib& attrib);
    void DropPicks();
    void PickOne();
    void PickWindow();
    void GoPlacing();
    // Builds the previews when there are none, and brings them to the point.
    void UpdatePreviews(const krt::geom::PNT_3D& at);
    // One preview per picked attribute: a copy of its insert on an empty block, holding a copy of the attribute.
    void CreatePreviewInserts();
    void HighlightOwnerInserts();
    void UnhighlightOwnerInserts();
    void ReleasePreviewInserts();
    void Commit();
    void End();

    std::vector<TPickedAttrib> m_picked;
    std::set<qor::CEntBlockInsert*> m_highlighted;
    krt::Ref<qor::CBlock> m_nullBlock;
    bool m_ctrl = false;
    bool m_keepPicking = false;
    bool m_ctrlKeepsPicking = true;
    bool m_insertsHighlighted = false;
};

// Moves attributes ("_eattmove", op 34): the previews follow the cursor from where placing began.
class COperationMoveAttrib final : public COperationBaseAttrib
{
public:
    static constexpr long kNumber = 34;
    explicit COperationMoveAttrib(CQUOR* quor, std::int64_t param = 0);

protected:
    qor::Str PointPrompt() const override { return qor::Str::SpecifyMovePoint; }
    void StartPlacing(const krt::geom::PNT_3D& at) override { m_last = at; }
    void FollowTo(const krt::geom::PNT_3D& at) override;

private:
    krt::geom::PNT_3D m_last;
};

// Turns attributes ("_eattrot", op 86) by the direction from where placing began to the cursor, measured in
// the current UCS; each turns about the origin of its block's coordinates, and its text turns with it.
class COperationRotateAttrib final : public COperationBaseAttrib
{
public:
    static constexpr long kNumber = 86;
    explicit COperationRotateAttrib(CQUOR* quor, std::int64_t param = 0);

protected:
    bool AcceptAttrib(const qor::CEntBlockInsert& insert, const qor::CEntAttrib& attrib) const override;
    qor::Str PointPrompt() const override { return qor::Str::SpecifyRotationPoint; }
    void StartPlacing(const krt::geom::PNT_3D& at) override;
    void FollowTo(const krt::geom::PNT_3D& at) override;
    void DrawGuide(COperationSkeletonMark& mark, const krt::geom::PNT_3D& at) override;

private:
    krt::geom::PNT_3D m_start;
    double m_angle = 0.0;
};
