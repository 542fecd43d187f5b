#pragma once

#include "dialogs/entity/CPropertySingleDialog.h"

class QButtonGroup;
class QCheckBox;
namespace qor {
class CEntPolygon;
class CEntPolyline2D;
class CEntPolyline3D;
} // namespace qor

// The property dialogs of polylines and polygons. None edits vertices: "Successivo" steps through the control
// points and shows each in the current UCS. The polyline dialogs change closure, linetype generation and curve
// fitting (the 2D one also the elevation), all under the right to modify the polyline.

// The vertex stepper shared by the three: the number and the UCS coordinates of one control point.
class CVertexStepper
{
public:
    CVertexStepper(CPropertyForm& form, std::uint32_t nextId, std::array<std::uint32_t, 3> labelIds, int axes);
    // Shows the next control point (the first on the first call) of `count`, at the world position given.
    void Next(const CQUOR& document, std::uint32_t count, const std::function<krt::geom::PNT_3D(std::uint32_t)>& at);
    QPushButton& Button() const noexcept { return *m_next; }

private:
    QPushButton* m_next;
    QLabel* m_number;
    std::array<QLabel*, 3> m_coords{};
    std::array<QLabel*, 3> m_labels{};
    int m_index = -1;
};

// Closure, linetype generation and the curve radio buttons of both polyline kinds.
class CPolylineFlags
{
public:
    explicit CPolylineFlags(CPropertyForm& form);
    void Load(bool closed, bool ltGen, int curve, bool enabled);
    QCheckBox& Closed() const noexcept { return *m_closed; }
    QCheckBox& LtGen() const noexcept { return *m_ltGen; }
    int Curve() const;

private:
    QCheckBox* m_closed;
    QCheckBox* m_ltGen;
    QButtonGroup* m_curve;
};

class CPropertyPolyline3DDialog final : public CPropertySingleDialog
{
public:
    CPropertyPolyline3DDialog(CQUOR* document, qor::CEntPolyline3D* ent, QWidget* parent);
    void UpdateEntity() override;

private:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;
    void NextVertex();

    qor::CEntPolyline3D& m_polyline;
    std::unique_ptr<CVertexStepper> m_stepper;
    std::unique_ptr<CPolylineFlags> m_flags;
};

class CPropertyPolyline2DDialog final : public CPropertySingleDialog
{
public:
    CPropertyPolyline2DDialog(CQUOR* document, qor::CEntPolyline2D* ent, QWidget* parent);
    void UpdateEntity() override;
    bool ValidateFields() override;

private:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;
    void NextVertex();

    qor::CEntPolyline2D& m_polyline;
    std::unique_ptr<CVertexStepper> m_stepper;
    std::unique_ptr<CPolylineFlags> m_flags;
    CValueField* m_elevation = nullptr;
};

class CPropertyPolygonDialog final : public CPropertySingleDialog
{
public:
    CPropertyPolygonDialog(CQUOR* document, qor::CEntPolygon* ent, QWidget* parent);

private:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;

    qor::CEntPolygon& m_polygon;
    std::unique_ptr<CVertexStepper> m_stepper;
};
