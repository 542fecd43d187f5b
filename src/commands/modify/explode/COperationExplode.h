#pragma once
#include "operations/select/IOperationSelect.h"

namespace qor {
class CEntCollection;
}

// Replaces each selected compound entity (polylines, inserts, hatches, dimensions, fixed inserts, polygons) by
// its pieces, in one undo step ("_explode", "esplode", op 45). A selection made before the command is exploded
// at once; when none of it can be exploded the command goes on selecting.
class COperationExplode final : public IOperationSelect
{
public:
    static constexpr long kNumber = 45;
    enum class Action : long
    {
        Start = action::kStart,
    };
    // The switches handed to the exploder, by value id.
    enum class Switch : int
    {
        C = 201,
        B = 202,
        A = 203,
        D = 200,
    };

    explicit COperationExplode(CQUOR* quor, std::int64_t param = 0);

    long GetValueLong(int id) const override;
    void SetValueLong(int id, long value) override;
    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    void Init(CQUORView* view) override;
    krt::Ref<IEntSelectorStrategy> GetSelectFilterStrategy() const override;

protected:
    void SetDlgPromptNextState(int state) override;

private:
    void ExplodeSelection(bool keepSelecting);

    bool m_nested = false;          // A: inserts within inserts down to simple entities
    bool m_attributes = true;       // D: the insert's attributes become texts
    bool m_ownerProperties = false; // B: what pieces hold by block becomes the exploded entity's
    bool m_hatchBoundaries = false; // C: hatches give their boundary loops too
};

// Reverses the vertex order of each selected 2D and 3D polyline, in one undo step ("_polyinv", op 88).
class COperationInvertPolyDirection final : public IOperationSelect
{
public:
    static constexpr long kNumber = 88;
    enum class Action : long
    {
        Select = 1,
        Start = action::kStart,
    };

    explicit COperationInvertPolyDirection(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    void Init(CQUORView* view) override;
    krt::Ref<IEntSelectorStrategy> GetSelectFilterStrategy() const override;

    // True when a polyline was reversed (one undo step); otherwise no record is left.
    bool InvertPolylineDirections(const qor::CEntCollection& ents);

protected:
    void SetDlgPromptNextState(int state) override;

private:
    void InvertSelectionOnEnter();
};
