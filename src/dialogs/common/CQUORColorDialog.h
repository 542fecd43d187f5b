#pragma once

#include "dialogs/common/CQUORDialog.h"

#include <QtWidgets/QWidget>

class CQUOR;
class CQUORColorDialog;
class CQUOREntColorStatic;
class QLineEdit;
class QPushButton;

// A strip or grid of palette cells that paints itself and reports a click to its dialog: a row of `count`
// cells from `first`, or a 24 by 5 grid of the even (upper) or odd (lower) indices 10 to 249.
class CQUORMultiColorStatic : public QWidget
{
public:
    CQUORMultiColorStatic(CQUORColorDialog* owner, int id, short first, short count);
    CQUORMultiColorStatic(CQUORColorDialog* owner, int id, bool upperHalf);

    // The index under a point of the client area, -1 for none (the strip right of a row's last cell).
    int IndexAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    static constexpr int kColumns = 24;
    static constexpr int kRows = 5;
    int GridIndex(int row, int column) const;

    CQUORColorDialog* m_owner;
    short m_first = 0;
    short m_count = 0;
    bool m_rowMode;
    bool m_upperHalf = false;
};

// The one colour picker: the 255 palette colours and, when allowed, by layer (256) and by block (0). It
// changes nothing itself; the caller reads GetColor after OK (after Cancel it is the initial colour again).
class CQUORColorDialog : public CQUORDialog
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10242,
        kStandardRow = 2000,
        kGreyRow = 2001,
        kByLayer = 2002,
        kByBlock = 2003,
        kUpperGrid = 2004,
        kLowerGrid = 2005,
        kName = 2006,
        kSwatch = 2007,
    };

    CQUORColorDialog(QWidget* parent, const CQUOR* document, short colour, short byLayerColour, short byBlockColour,
                     bool logical);

    short GetColor() const noexcept { return m_colour; }
    const CQUOR* GetQUOR() const noexcept { return m_document; }
    // Makes an index current: the swatch and the name follow.
    void SetColor(short colour);

    void setupWindow() override;
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    // The logical-colour buttons: by layer or by block.
    void OnClickButton(unsigned id);

    const CQUOR* m_document;
    CQUOREntColorStatic* m_swatch = nullptr;
    QLineEdit* m_name = nullptr;
    short m_colour;
    short m_initial;
    short m_byLayerColour;
    short m_byBlockColour;
    bool m_logical;
};
