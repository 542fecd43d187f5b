#pragma once

#include "dialogs/common/CQUORDialog.h"

class CTableItemList;
class QWidget;
namespace qor {
class CData;
class CLtype;
} // namespace qor

// The linetype chooser of the layer list: the drawing's linetypes (Continuous first, by layer and by block
// left out, at most 1024) with their samples and descriptions; one may be chosen.
class CSelectLtypeDialog : public CQUORDialog
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10246,
        kList = 2160,
        kMaxRows = 1024,
    };

    CSelectLtypeDialog(QWidget* parent, const qor::CData& data, qor::CLtype* ltype);

    // The linetype chosen so far (after OK the answer; after Cancel none).
    qor::CLtype* GetAnswer() const noexcept { return m_answer; }
    CTableItemList& List() const noexcept { return *m_list; }

    void setupWindow() override;
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    const qor::CData& m_data;
    qor::CLtype* m_start;
    qor::CLtype* m_answer;
    CTableItemList* m_list = nullptr;
};

// Runs the chooser; the linetype chosen, or null after Cancel or without a choice.
qor::CLtype* SelectLtype(QWidget* parent, const qor::CData& data, qor::CLtype* ltype);
