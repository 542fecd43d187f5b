#pragma once

#include "dialogs/common/OwnerDraw.h"

#include <initializer_list>
#include <memory>

class CQUOR;
namespace qor {
class CLayer;
}

// How line-width entries are shown: the display scale (percent), millimetres or inches, and the code that
// "Default" stands for. Read from the application settings when a control is made.
struct TLineWidthDisplay
{
    unsigned scale = 100;
    bool millimetres = true;
    std::uint32_t defaultCode = 25;

    static TLineWidthDisplay FromSettings();
};

// The owner-drawn line-width lists: entries are line-width codes, painted as a sample and a name. The list
// may be given a layer, so that its by-layer entry shows the layer's width.
class CLineWidthCombo : public COwnerDrawCombo
{
public:
    CLineWidthCombo(const CQUOR* document, const qor::CLayer* layer, QWidget* parent);
    void SetLwDisplay(unsigned scale, bool millimetres, std::uint32_t defaultCode);
    const TLineWidthDisplay& GetLwDisplay() const noexcept { return *m_display; }

private:
    CLineWidthCombo(const CQUOR* document, const qor::CLayer* layer, QWidget* parent,
                    std::shared_ptr<TLineWidthDisplay> display);
    std::shared_ptr<TLineWidthDisplay> m_display;
};

class CQUORLineWidthList : public COwnerDrawList
{
public:
    CQUORLineWidthList(const CQUOR* document, const qor::CLayer* layer, QWidget* parent);
    void SetLwDisplay(unsigned scale, bool millimetres, std::uint32_t defaultCode);
    const TLineWidthDisplay& GetLwDisplay() const noexcept { return *m_display; }

private:
    CQUORLineWidthList(const CQUOR* document, const qor::CLayer* layer, QWidget* parent,
                       std::shared_ptr<TLineWidthDisplay> display);
    std::shared_ptr<TLineWidthDisplay> m_display;
};

// Adds the entries of these codes, each with its code as data.
void AddLineWidthCodes(COwnerDrawCombo& combo, std::initializer_list<std::uint32_t> specials, bool widths);
void AddLineWidthCodes(COwnerDrawList& list, std::initializer_list<std::uint32_t> specials, bool widths);
