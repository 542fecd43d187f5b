#pragma once
#include "commands/create/COperationCreate.h"
#include "platform/geometry/Point.h"
#include "platform/kit/String.h"
#include "platform/model/tables/TEXT_3D.h"

// What the text and attribute-definition commands share: they ask for the insertion point of a text, typed
// or clicked.
class CTextPointCommand : public COperationCreate
{
public:
    enum class Action : long
    {
        Point = 1,
        Start = action::kStart,
    };

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;

protected:
    CTextPointCommand(CQUOR* quor, long number, std::int64_t param);
    void SetDlgPromptNextState(int state) override;
};

// Writes texts ("_text", "testo", op 15): the insertion point, then the text dialog, whose texts are added one
// undo step each. The command ends with the dialog, whatever its answer.
class COperationText final : public CTextPointCommand
{
public:
    static constexpr long kNumber = 15;

    explicit COperationText(CQUOR* quor, std::int64_t param = 0);

protected:
    void doLButtonDown(IOperationAdjustment adjustment) override;
};

// Defines attributes ("_attdef", op 16) through the attribute-definition dialog, which opens at once and
// comes back after its pick button let the user click the insertion point. A run of these commands keeps the
// last definition, so that the next one can go below it.
class COperationAttdef final : public CTextPointCommand
{
public:
    static constexpr long kNumber = 16;
    static constexpr short kDialogState = 10;
    static constexpr short kPickState = 11;

    explicit COperationAttdef(CQUOR* quor, std::int64_t param = 0);

    void Init(CQUORView* view) override;
    void OnEnter() override;
    std::uint32_t AcceptGlobalOSnapper(std::uint32_t mask) const override;
    std::uint32_t GetCursorType() const override;

protected:
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    void RunDialog();

    qor::TEXT_3D m_text; // its string is the tag; the point stays in world coordinates until OK
    krt::String m_value;
    krt::String m_prompt;
    unsigned m_flags = 0;
};

// Inserts a block ("_insert", op 17) through the insert dialog, which opens at once and comes back after its
// pick button let the user click the insertion point. A block with attribute definitions gets one attribute
// per definition, placed with the insert, and their values are asked before the insert is added.
class COperationInsert final : public COperationCreate
{
public:
    static constexpr long kNumber = 17;
    static constexpr short kDialogState = 10;
    static constexpr short kPickState = 11;

    explicit COperationInsert(CQUOR* quor, std::int64_t param = 0);

    void Init(CQUORView* view) override;
    void OnEnter() override;
    std::uint32_t AcceptGlobalOSnapper(std::uint32_t mask) const override;
    std::uint32_t GetCursorType() const override;

protected:
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    void RunDialog();
    void MakeInsert();

    krt::geom::PNT_3D m_point{1e100, 1e100, 1e100}; // in the entity system of the UCS Z axis
    double m_scales[3] = {1.0, 1.0, 1.0};
    double m_rotation = 0.0;
    krt::String m_name;
};
