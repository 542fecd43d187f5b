/*
 * Draws colour swatches, fills and reads the colour combo, and finds palette entries for RGB
 * colours. An entity swatch stores indices and turns them into a painted colour again whenever a
 * relevant one changes. The combo functions work as a pair: FillColorCombo builds the list, and
 * PickColorFromCombo answers a choice and rebuilds the list when the dialog returns a colour
 * outside the standard ones.
 */
#include "dialogs/common/ColorControls.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/CQUORColorDialog.h"
#include "dialogs/common/CQUORDialog.h"
#include "platform/kit/Numbers.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/tables/CColors.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>

#include <limits>

namespace {

constexpr short kStandardColours = 7;
constexpr short kNoColourShown = 250;

} // namespace

krt::GColor PaletteColor(const CQUOR* document, long index)
{
    // Without a document the fixed table of CColors supplies the colour, so swatches also work
    // with a null document.
    if (document)
        return GetClrNo(*document, index);
    return krt::GColor::FromRef(qor::CColors::GetRgb(static_cast<std::int32_t>(index)));
}

// --- swatches

CQUORColorStatic::CQUORColorStatic(QWidget* parent, krt::GColor colour) : QWidget(parent), m_colour(colour)
{
    setMinimumSize(16, 16);
}

void CQUORColorStatic::SetColor(krt::GColor colour)
{
    SetShown(colour);
}

void CQUORColorStatic::SetShown(krt::GColor colour)
{
    m_colour = colour;
    update();
}

void CQUORColorStatic::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(m_colour.ToQColor());
    // The pen adds a pixel at the right and bottom, so a 16 by 16 control needs a 15 by 15
    // rectangle to keep its outline inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

CQUOREntColorStatic::CQUOREntColorStatic(const CQUOR* document, QWidget* parent, short colour, short layerColour,
                                         short blockColour)
    : CQUORColorStatic(parent), m_document(document), m_index(colour), m_layerColour(layerColour),
      m_blockColour(blockColour)
{
    Resolve();
}

short CQUOREntColorStatic::GetResolvedIndex() const noexcept
{
    // Resolves one step only: by layer with layer colour 3 gives 3, a plain 5 stays 5, and -1
    // gives 250. The stored layer and block colours are returned as they are.
    if (m_index < 0)
        return kNoColourShown;
    if (m_index == qor::color::ByBlock)
        return m_blockColour;
    if (m_index == qor::color::ByLayer)
        return m_layerColour;
    return m_index;
}

void CQUOREntColorStatic::Resolve()
{
    SetShown(PaletteColor(m_document, GetResolvedIndex()));
}

// Hides the base class's RGB setter, so that the stored index and the painted colour stay in step.
void CQUOREntColorStatic::SetColor(short colour)
{
    m_index = colour;
    Resolve();
}

void CQUOREntColorStatic::SetLayerColor(short colour)
{
    if (colour == m_layerColour)
        return;
    // Stored even while the swatch shows something else, because a later switch to by layer needs
    // it.
    m_layerColour = colour;
    if (m_index == qor::color::ByLayer)
        Resolve();
}

void CQUOREntColorStatic::SetBlockColor(short colour)
{
    if (colour == m_blockColour)
        return;
    m_blockColour = colour;
    if (m_index == qor::color::ByBlock)
        Resolve();
}

// --- the colour combo

CQUORColorCombo::CQUORColorCombo(const CQUOR* document, QWidget* parent)
    : COwnerDrawCombo([document](const TDrawItem& item) { DrawItemColor(item, document); }, itemdata::ColorHidden,
                      parent)
{}

void FillColorCombo(COwnerDrawCombo& combo, short colour)
{
    combo.clear();
    for (short index = 1; index <= kStandardColours; ++index)
        combo.AddItemData(index);
    // Colour 30 gives 1 to 7, 30 and the dialog entry, nine in all; colour 3 gives eight.
    if (colour > kStandardColours)
        combo.AddItemData(colour);
    combo.AddItemData(itemdata::ColorOther);
    combo.setCurrentIndex(combo.FindItemData(colour));
}

bool PickColorFromCombo(QWidget* parent, const CQUOR& document, COwnerDrawCombo& combo, short& colour)
{
    const std::int64_t chosen = combo.CurrentData();
    if (chosen != itemdata::ColorOther) {
        if (chosen == colour)
            return false;
        colour = static_cast<short>(chosen);
        return true;
    }
    CQUORColorDialog dialog(parent, &document, colour, -1, -1, false);
    short picked = colour;
    if (dialog.doModal() == krt::id::Ok) {
        picked = dialog.GetColor();
        // A standard colour is already in the list. Any other needs a rebuild, which also drops
        // the previous extra entry: going from 30 to 40 leaves only 40.
        if (picked <= kStandardColours && picked > 0)
            combo.setCurrentIndex(combo.FindItemData(picked));
        else
            FillColorCombo(combo, picked);
    } else {
        // After a cancel the combo still stands on the dialog entry, so it is put back on the old
        // colour.
        combo.setCurrentIndex(combo.FindItemData(colour));
    }
    if (picked == colour)
        return false;
    colour = picked;
    return true;
}

short FindNearestPaletteColor(const CQUOR& document, krt::GColor colour)
{
    short best = qor::color::White;
    // The largest squared distance possible, 195075. The strict comparison below keeps the lowest
    // index on a tie, and white remains only if no entry is nearer than this.
    long bestDistance = 3L * 255 * 255;
    for (short index = 1; index <= 255; ++index) {
        const krt::GColor entry = GetClrNo(document, index);
        const long dr = long(entry.Red()) - colour.Red();
        const long dg = long(entry.Green()) - colour.Green();
        const long db = long(entry.Blue()) - colour.Blue();
        const long distance = dr * dr + dg * dg + db * db;
        if (distance == 0)
            return index;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}

void SetDlgItemsAxisNames(const CQUOR& document, const krt::String& format, QWidget* x, QWidget* y, QWidget* z)
{
    krt::String names[3];
    document.GetAxisNames(names[0], names[1], names[2]);
    QWidget* items[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        const QString text = QStr(krt::krt_sprintf(format.view(), names[i]));
        // The cast of a null widget gives null, so absent labels are skipped, as are widgets that
        // are neither labels nor buttons.
        if (auto* label = qobject_cast<QLabel*>(items[i]))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(items[i]))
            button->setText(text);
    }
}
