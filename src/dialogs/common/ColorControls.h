#pragma once

#include "dialogs/common/OwnerDraw.h"
#include "platform/kit/String.h"
#include "platform/window/GDrawTools.h"

#include <QtWidgets/QWidget>

#include <cstdint>

class CQUOR;

// A swatch that fills the control with one colour and a one-pixel outline.
class CQUORColorStatic : public QWidget
{
public:
    explicit CQUORColorStatic(QWidget* parent, krt::GColor colour = {});
    void SetColor(krt::GColor colour);
    krt::GColor GetShownColor() const noexcept { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void SetShown(krt::GColor colour);

private:
    krt::GColor m_colour;
};

// A swatch of an entity colour index: by block shows the block colour, by layer the layer colour, a negative
// index (no single colour) palette colour 250.
class CQUOREntColorStatic : public CQUORColorStatic
{
public:
    CQUOREntColorStatic(const CQUOR* document, QWidget* parent, short colour, short layerColour, short blockColour);

    void SetColor(short colour);
    void SetLayerColor(short colour);
    void SetBlockColor(short colour);
    short GetColorIndex() const noexcept { return m_index; }
    // The palette index the swatch paints.
    short GetResolvedIndex() const noexcept;

private:
    void Resolve();

    const CQUOR* m_document;
    short m_index;
    short m_layerColour;
    short m_blockColour;
};

// An owner-drawn drop-down list of colour indices, with the entry that opens the colour dialog last.
class CQUORColorCombo : public COwnerDrawCombo
{
public:
    CQUORColorCombo(const CQUOR* document, QWidget* parent);
};

// Fills the combo with the seven standard colours, the colour itself when it is not one of them, and the
// entry that opens the colour dialog; selects the colour.
void FillColorCombo(COwnerDrawCombo& combo, short colour);
// The selection-change handler of a colour combo: an index is taken as it is; the last entry runs the colour
// dialog (by layer and by block not offered). True, with the new colour in `colour`, when it changed.
bool PickColorFromCombo(QWidget* parent, const CQUOR& document, COwnerDrawCombo& combo, short& colour);
// The palette index 1 to 255 nearest to an RGB colour (the lowest index of the exact colour when there is one).
short FindNearestPaletteColor(const CQUOR& document, krt::GColor colour);
// The palette colour of an index, from the document when there is one.
krt::GColor PaletteColor(const CQUOR* document, long index);

// Labels that carry the document's axis names: each present label gets the format filled with its axis name.
void SetDlgItemsAxisNames(const CQUOR& document, const krt::String& format, QWidget* x, QWidget* y, QWidget* z);
