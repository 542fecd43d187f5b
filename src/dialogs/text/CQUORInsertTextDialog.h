#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "platform/geometry/Point.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/tables/TEXT_3D.h"

#include <vector>

class CQUOR;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// One text per non-empty line, each a line step below the one before; empty lines move nothing. The first
// anchor and the record's rotation are already in the plane of the texts.
std::vector<qor::TEXT_3D> LayOutTextLines(const qor::TEXT_3D& first, std::string_view lines);

// "Inserimento testo": a text of several lines with its height, rotation, width factor, oblique angle,
// justification, style and mirror flags, made into text entities at the point the text command picked. The
// texts are kept for the command; the drawing is not changed, but for the last height of a style without a
// fixed one.
class CQUORInsertTextDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10266, kText = 2960, kHeight = 2961, kRotation = 2962,
                                   kWidthFactor = 2963, kOblique = 2964, kJustification = 2965, kStyle = 2966,
                                   kBackward = 4854, kUpsideDown = 4855;

    // The point in world coordinates.
    CQUORInsertTextDialog(QWidget* parent, CQUOR& document, const krt::geom::PNT_3D& point);

    // The texts made by OK, in line order.
    const qor::CEntCollection& GetTexts() const noexcept { return m_texts; }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    CQUOR& m_document;
    krt::geom::PNT_3D m_point;
    qor::CEntCollection m_texts;
    QPlainTextEdit* m_text;
    QLineEdit* m_height;
    QLineEdit* m_rotation;
    QLineEdit* m_widthFactor;
    QLineEdit* m_oblique;
    QComboBox* m_justification;
    QComboBox* m_style;
    QCheckBox* m_backward;
    QCheckBox* m_upsideDown;
};
