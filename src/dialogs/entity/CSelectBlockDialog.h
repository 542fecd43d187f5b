#pragma once

#include "dialogs/common/CQUORDialog.h"

class CQUOR;
class QListWidget;
namespace qor {
class CBlock;
}

// "Blocchi definiti": the drawing's blocks that may be chosen by name (not private, bit 0 of the flags clear),
// sorted. OK with a selection required and none made does nothing.
class CSelectBlockDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10260, kList = 2700;
    CSelectBlockDialog(QWidget* parent, const CQUOR& document, const char* preselect, bool requireSelection);

    qor::CBlock* GetBlock() const noexcept { return m_block; }
    void OnOK() override;
    void OnCancel() override;

private:
    QListWidget* m_list;
    bool m_requireSelection;
    qor::CBlock* m_block = nullptr;
};

// Runs the block list; true, with the block in `block`, when one was chosen.
bool RunSelectBlockDialog(const CQUOR* document, QWidget* parent, const char* preselect, bool requireSelection,
                          qor::CBlock** block);
