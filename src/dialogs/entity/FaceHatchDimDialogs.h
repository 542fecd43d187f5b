#pragma once

#include "dialogs/entity/CPropertySingleDialog.h"
#include "platform/geometry/RefSys.h"

class QCheckBox;
class QComboBox;
namespace qor {
class CEnt3DFace;
class CEntDimension;
class CEntHatch;
class CEntSolid;
} // namespace qor

// The property dialogs of 3D faces (four vertices and their edge visibility), 2D solids (four vertices and the
// elevation, editable only while the current UCS lies in the solid's plane), hatches and dimensions (the common
// block, and buttons that hand over to the hatch pattern and dimension style editors).

class CProperty3DFaceDialog final : public CPropertySingleDialog
{
public:
    CProperty3DFaceDialog(CQUOR* document, qor::CEnt3DFace* ent, QWidget* parent);
    void SetPickedPoint(const krt::geom::PNT_3D& world) override;
    void UpdateEntity() override;

private:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;

    qor::CEnt3DFace& m_face;
    std::array<CPointField*, 4> m_vertex{};
    std::array<QCheckBox*, 4> m_edge{};
    std::uint32_t m_picked = 0;
};

class CPropertySolidDialog final : public CPropertySingleDialog
{
public:
    CPropertySolidDialog(CQUOR* document, qor::CEntSolid* ent, QWidget* parent);
    void SetPickedPoint(const krt::geom::PNT_3D& world) override;
    void UpdateEntity() override;
    bool ValidateFields() override;
    bool IsEditable() const noexcept { return m_editable; }

private:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;
    // A vertex of the working solid in world coordinates.
    krt::geom::PNT_3D VertexWorld(std::uint32_t index) const;
    void OnVertexEdited(std::uint32_t index, int axis);
    void OnElevationEdited();

    qor::CEntSolid& m_solid;
    krt::geom::CEcs m_ecs;
    std::array<krt::geom::PNT_2D, 4> m_corners{};
    double m_elevation = 0;
    std::array<std::array<CFieldEdit*, 2>, 4> m_edits{};
    std::array<QPushButton*, 4> m_picks{};
    CFieldEdit* m_elevationEdit = nullptr;
    std::uint32_t m_picked = 0;
    bool m_editable = false;
};

class CPropertyHatchDialog final : public CPropertySingleDialog
{
public:
    CPropertyHatchDialog(CQUOR* document, qor::CEntHatch* ent, QWidget* parent);

private:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;

    qor::CEntHatch& m_hatch;
    QPushButton* m_edit = nullptr;
};

class CPropertyDimensionDialog final : public CPropertySingleDialog
{
public:
    CPropertyDimensionDialog(CQUOR* document, qor::CEntDimension* ent, QWidget* parent);
    void UpdateEntity() override;

private:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;

    qor::CEntDimension& m_dimension;
    CFieldEdit* m_text = nullptr;
    QComboBox* m_style = nullptr;
    QPushButton* m_edit = nullptr;
};
