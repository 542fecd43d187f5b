#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "dialogs/entity/PropertyFields.h"
#include "platform/geometry/Point.h"

#include <cstdint>
#include <memory>

class CQUOR;
class CQUOREntColorStatic;
class IAngleConverter;
class QBoxLayout;
class QLabel;
class QPushButton;
namespace krt::geom {
class CRightRefSys;
}
namespace qor {
class CDrawing;
class CEnt;
class CLayer;
class CLtype;
} // namespace qor

// The base of the property dialog of one entity: the block of common properties (drawing, colour, layer,
// linetype, handle, linetype scale) with its choosers, the commit of the edited values under the host's veto,
// and the pick protocol: a pick button checks the fields, ends the dialog with kPickPoint and commits, and the
// property command reopens a fresh dialog after the point was picked. A kind adds its own fields (BuildFields,
// a short list of field widgets), writes them (UpdateEntity) and applies a picked point (SetPickedPoint).
class CPropertySingleDialog : public CQUORDialog
{
public:
    enum EndCode : int
    {
        kPickPoint = 3,
        kEditHatch = 3080,
        kEditDimStyle = 4582,
    };
    enum : std::uint32_t
    {
        kDrawingButton = 2198,
        kDrawingName = 2199,
        kColorButton = 2200,
        kLayerButton = 2201,
        kLtypeButton = 2202,
        kSwatch = 2203,
        kColorName = 2204,
        kLayerName = 2205,
        kLtypeName = 2206,
        kHandle = 2207,
        kLtScale = 2208,
    };

    CPropertySingleDialog(CQUOR* document, qor::CEnt* ent, QWidget* parent, std::uint32_t templateId, qor::Str caption,
                          bool showHandle = true, bool showDrawing = true);
    ~CPropertySingleDialog() override;

    // A point picked in the view, in world coordinates, written straight into the entity.
    virtual void SetPickedPoint(const krt::geom::PNT_3D& world);
    // Writes the kind's own values into the entity.
    virtual void UpdateEntity();
    // The kind's checks at OK and before a pick: its fields in order.
    virtual bool ValidateFields();

    // Writes the common block and the kind's values after entityModify agreed; false (nothing written) when
    // the host refused.
    bool CommitToEntity();
    // The last commit was agreed by the host: only then may a picked point follow it.
    bool HostAgreed() const noexcept { return m_hostAgreed; }
    const krt::geom::PNT_3D& GetPickBasePoint() const noexcept { return m_pickBase; }

    qor::CEnt& Ent() const noexcept { return *m_ent; }
    CQUOR& Doc() const noexcept { return *m_document; }

    void setupWindow() override;
    void OnOK() override;

protected:
    // The kind's own area.
    virtual void BuildFields(CPropertyForm& form) = 0;
    // The common block beside it; the match-properties settings put their own layout around the same values.
    virtual QWidget* BuildCommonBlock();
    // Shows the entity's values once the controls exist.
    virtual void LoadFields() {}

    // The handler of a pick button: the fields must pass first; then the dialog ends with kPickPoint, commits,
    // and the rubber line will start at the base point the kind gives (read after the commit).
    void PickPoint(const std::function<krt::geom::PNT_3D()>& basePoint);
    // Ends the run with a code that hands the entity to another editor (the pattern, the dimension's style);
    // what was edited so far is checked and written first, as before a pick, so that the dialog reopened
    // afterwards shows it instead of losing it. False when a field was refused and the dialog stays open.
    bool HandOver(int code);
    void ConnectPick(QPushButton* button, std::function<krt::geom::PNT_3D()> basePoint);

    const krt::geom::CRightRefSys& Ucs() const;
    const IAngleConverter& Angles() const;
    CPropertyForm& Form() const noexcept { return *m_form; }

    qor::CDrawing* m_drawing;
    qor::CLayer* m_layer;
    qor::CLtype* m_ltype;
    std::int16_t m_colour;

private:
    void ShowCommonValues();
    void ApplyRights();
    void OnDrawingButton();
    void OnColorButton();
    void OnLayerButton();
    void OnLtypeButton();
    QLabel* Label(std::uint32_t id) const;

    CQUOR* m_document;
    qor::CEnt* m_ent;
    krt::geom::PNT_3D m_pickBase;
    bool m_showHandle;
    bool m_showDrawing;
    bool m_hostAgreed = false;
    std::unique_ptr<CPropertyForm> m_form;
    CQUOREntColorStatic* m_swatch = nullptr;
};
