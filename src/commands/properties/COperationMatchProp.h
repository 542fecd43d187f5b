#pragma once
#include "operations/select/IOperationSelect.h"
#include "platform/kit/Ref.h"

#include <QtGui/QCursor>

// "_matchprop" (op 138, "CORRISPROP"): the user picks a source, then any number of destinations; each pick of
// destinations copies onto them what the match settings choose, as one undo step. The command runs until it
// is cancelled; Enter while destinations are asked opens the settings ("Impostazioni", the default option).
class COperationMatchProp final : public IOperationSelect
{
public:
    static constexpr long kNumber = 138;
    enum class State : short
    {
        Source = 1,
        Destination = 3,
    };
    enum class Action : long
    {
        Source = 1,
        Destination = 2,
        Settings = 3,
        Start = action::kStart,
    };
    // The cursors while destinations are asked, for dark and light view backgrounds.
    static constexpr std::uint32_t kDarkCursor = 10591;
    static constexpr std::uint32_t kLightCursor = 10592;

    explicit COperationMatchProp(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    void OnSetCursor(krt::GWnd* wnd, std::uint32_t hitTest, std::uint32_t message) override;
    void OnEntsRemoved(const qor::CEntCollection& removed) override;

    qor::CEnt* GetSource() const noexcept { return m_source.get(); }
    std::uint32_t GetMatchCursorId() const noexcept { return m_cursorId; }

protected:
    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    void TakeSource(qor::CEnt* source);
    void ApplyMatch(const std::vector<qor::CEnt*>& destinations);
    void MatchBasicProps(qor::CEnt& destination);
    void MatchTextProps(qor::CEnt& destination);
    void MatchDimProps(qor::CEnt& destination);
    void MatchHatchProps(qor::CEnt& destination);
    void MatchPolylineProps(qor::CEnt& destination);
    void ShowMatchSettings();
    void RunMatchSettingsDialog();

    krt::Ref<qor::CEnt> m_source;
    bool m_sourcePreselected = false;
    std::uint32_t m_cursorId;
    QCursor m_cursor;
};
