#pragma once
#include "operations/select/IOperationSelect.h"

#include <set>
#include <vector>

class CPropLayerLtypeCmdExecuted;
namespace krt {
class IMemento;
}
namespace qor {
class CLayer;
}

// The layer of a picked entity becomes the current layer ("_laymcur", op 142).
class COperationMakeObjectCurLayer final : public IOperationSelect
{
public:
    static constexpr long kNumber = 142;
    enum class Action : long
    {
        Pick = 1,
        Start = action::kStart,
    };

    explicit COperationMakeObjectCurLayer(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;

protected:
    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;
};

// Turns off every layer that the picked entities do not use; Enter applies ("_layiso", op 143). The layers
// turned off are handed to the controller, which can turn them back on (op 144).
class COperationLayerIsolate final : public IOperationSelect
{
public:
    static constexpr long kNumber = 143;
    enum class Action : long
    {
        Pick = 1,
        Start = action::kStart,
    };

    explicit COperationLayerIsolate(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;

protected:
    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    // Turns off every other thawed layer that is on, in one record, and ends.
    void Isolate();

    std::set<qor::CLayer*> m_layers;
};

// Changes the layer of each picked entity, one per click, all in one undo record handed over when the command
// ends: off, frozen, locked or unlocked by the subclass (ops 145, 147, 149, 150).
class COperationModifyLayer : public IOperationSelect
{
public:
    enum class Action : long
    {
        Pick = 1,
        Question = 2,
        Yes = 3,
        No = 4,
        Start = action::kStart,
    };

    ~COperationModifyLayer() override;

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    // Ending hands the run's record to the controller, also when another command replaces this one.
    void Finish() override;
    void OperationReplaced() override;

protected:
    // What the current layer gets: asked about first, refused with a message, or changed like any other.
    enum class CurrentLayer
    {
        Ask,
        Refuse,
        Change,
    };
    // One change of a layer's state, as a row: the prompt, the done message, the lock status picks use, the
    // state read and written with the value it takes, and the rule for the current layer.
    struct TLayerChange
    {
        qor::Str prompt;
        qor::Str done;
        long lockedLayers;
        bool (qor::CLayer::*get)() const noexcept;
        void (qor::CLayer::*set)(bool);
        bool value;
        CurrentLayer current;
    };

    COperationModifyLayer(CQUOR* quor, long number, std::int64_t param, const TLayerChange& change);

    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    // Changes the layer as the row says and answers its state before (null when nothing changed), or the
    // message that refuses the change, or the prompt state of the question to ask first.
    krt::Ref<krt::IMemento> ModifyLayer(qor::CLayer& layer, bool& changed, std::uint32_t& message,
                                        std::uint32_t& question);
    CPropLayerLtypeCmdExecuted& Record();
    void HandOverRecord();
    void Done(qor::CLayer& layer, krt::Ref<krt::IMemento> before);

    TLayerChange m_change;
    CPropLayerLtypeCmdExecuted* m_record = nullptr;
    bool m_asking = false;
};

class COperationModifyLayerOff final : public COperationModifyLayer
{
public:
    static constexpr long kNumber = 145;
    explicit COperationModifyLayerOff(CQUOR* quor, std::int64_t param = 0);
};

class COperationModifyLayerFreeze final : public COperationModifyLayer
{
public:
    static constexpr long kNumber = 147;
    explicit COperationModifyLayerFreeze(CQUOR* quor, std::int64_t param = 0);
};

class COperationModifyLayerLock final : public COperationModifyLayer
{
public:
    static constexpr long kNumber = 149;
    explicit COperationModifyLayerLock(CQUOR* quor, std::int64_t param = 0);
};

class COperationModifyLayerUnlock final : public COperationModifyLayer
{
public:
    static constexpr long kNumber = 150;
    explicit COperationModifyLayerUnlock(CQUOR* quor, std::int64_t param = 0);
};
