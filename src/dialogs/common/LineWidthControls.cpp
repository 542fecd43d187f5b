/*
 * Supplies a combo and a list of line widths that share one way of painting and filling. The
 * display settings sit in a shared object held by both the control and its painter function, so
 * SetLwDisplay only has to change that object and repaint. The settings are read once at
 * construction; later changes reach a control through SetLwDisplay.
 */
#include "dialogs/common/LineWidthControls.h"

#include "core/CSystemVars.h"

#include <QtWidgets/QAbstractItemView>

#include <memory>

namespace {

// Codes 0 to 23, one for each row of the width table in LineWidthNames.cpp; the two have to stay
// in step.
constexpr std::uint32_t kWidthCodes = 24;

// The function keeps the layer as a plain pointer and reads it at each paint, so the layer must
// outlive the control. By-block entries are resolved with code 0.
ItemPainter LineWidthPainter(const CQUOR* document, const qor::CLayer* layer,
                             const std::shared_ptr<TLineWidthDisplay>& display)
{
    return [document, layer, display](const TDrawItem& item) {
        DrawLineWidthItem(item, document, layer, 0, display->scale, display->millimetres, display->defaultCode);
    };
}

// The special codes come first, in the order given. Existing entries stay, so a second call adds
// duplicates.
template <class Control>
void AddCodes(Control& control, std::initializer_list<std::uint32_t> specials, bool widths)
{
    for (const std::uint32_t code : specials)
        control.AddItemData(code);
    if (widths)
        for (std::uint32_t code = 0; code < kWidthCodes; ++code)
            control.AddItemData(code);
}

} // namespace

TLineWidthDisplay TLineWidthDisplay::FromSettings()
{
    const CSystemVars& settings = CSystemVars::GetInstance();
    return {settings.GetScaleLw(), settings.GetUnitLw(), static_cast<std::uint32_t>(settings.GetDefaultLineWidth())};
}

CLineWidthCombo::CLineWidthCombo(const CQUOR* document, const qor::CLayer* layer, QWidget* parent)
    : CLineWidthCombo(document, layer, parent, std::make_shared<TLineWidthDisplay>(TLineWidthDisplay::FromSettings()))
{}

// The display object is made before this constructor runs because the base class needs the painter
// before m_display exists. The painter takes its own copy of the pointer, and the move comes
// afterwards.
CLineWidthCombo::CLineWidthCombo(const CQUOR* document, const qor::CLayer* layer, QWidget* parent,
                                 std::shared_ptr<TLineWidthDisplay> display)
    : COwnerDrawCombo(LineWidthPainter(document, layer, display), itemdata::LineWidthHidden, parent),
      m_display(std::move(display))
{}

void CLineWidthCombo::SetLwDisplay(unsigned scale, bool millimetres, std::uint32_t defaultCode)
{
    *m_display = {scale, millimetres, defaultCode};
    update();
    // The drop-down is a separate widget and needs its own repaint. Row heights depend on the font
    // alone, so no new layout is needed.
    view()->viewport()->update();
}

CQUORLineWidthList::CQUORLineWidthList(const CQUOR* document, const qor::CLayer* layer, QWidget* parent)
    : CQUORLineWidthList(document, layer, parent,
                         std::make_shared<TLineWidthDisplay>(TLineWidthDisplay::FromSettings()))
{}

CQUORLineWidthList::CQUORLineWidthList(const CQUOR* document, const qor::CLayer* layer, QWidget* parent,
                                       std::shared_ptr<TLineWidthDisplay> display)
    : COwnerDrawList(LineWidthPainter(document, layer, display), itemdata::LineWidthHidden, parent),
      m_display(std::move(display))
{}

void CQUORLineWidthList::SetLwDisplay(unsigned scale, bool millimetres, std::uint32_t defaultCode)
{
    *m_display = {scale, millimetres, defaultCode};
    viewport()->update();
}

void AddLineWidthCodes(COwnerDrawCombo& combo, std::initializer_list<std::uint32_t> specials, bool widths)
{
    AddCodes(combo, specials, widths);
}

void AddLineWidthCodes(COwnerDrawList& list, std::initializer_list<std::uint32_t> specials, bool widths)
{
    AddCodes(list, specials, widths);
}
