/*
 * Declares five dialogs, each tied by reference to one entity and built on the same single-entity
 * base. The field pointers start out null, so BuildFields has to create the controls before
 * LoadFields can fill them or UpdateEntity can read them. What the user may type goes through
 * point and value fields, while the plain labels only display text.
 */
#pragma once

#include "dialogs/entity/CPropertySingleDialog.h"
#include "platform/geometry/RefSys.h"

namespace qor {
class CEntArc;
class CEntCircle;
class CEntEllipse;
class CEntLine;
class CEntPnt;
} // namespace qor

// The property dialogs of the simple geometric kinds. Circles, arcs and ellipses keep their centre in their
// own coordinate system: the dialogs work on it in world coordinates and take it back when they write.

class CPropertyPntDialog final : public CPropertySingleDialog
{
public:
    CPropertyPntDialog(CQUOR* document, qor::CEntPnt* ent, QWidget* parent);
    void SetPickedPoint(const krt::geom::PNT_3D& world) override;
    void UpdateEntity() override;

private:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;

    // A reference, not an owner: the entity has to outlive the dialog.
    qor::CEntPnt& m_point;
    CPointField* m_position = nullptr;
};

class CPropertyLineDialog final : public CPropertySingleDialog
{
public:
    CPropertyLineDialog(CQUOR* document, qor::CEntLine* ent, QWidget* parent);
    void SetPickedPoint(const krt::geom::PNT_3D& world) override;
    void UpdateEntity() override;

private:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;
    void UpdateDerived();

    qor::CEntLine& m_line;
    CPointField* m_start = nullptr;
    CPointField* m_end = nullptr;
    std::array<QLabel*, 3> m_delta{};
    QLabel* m_length = nullptr;
    QLabel* m_angle = nullptr;
    // SetPickedPoint receives a point but not which of the two ends it is meant for, so the dialog
    // has to remember that itself. It begins with the start.
    bool m_pickStart = true;
};

class CPropertyCircleDialog final : public CPropertySingleDialog
{
public:
    CPropertyCircleDialog(CQUOR* document, qor::CEntCircle* ent, QWidget* parent);
    void SetPickedPoint(const krt::geom::PNT_3D& world) override;
    void UpdateEntity() override;

private:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;
    void UpdateDerived();

    qor::CEntCircle& m_circle;
    // An object of the dialog's own beside the reference to the circle; the centre passes through
    // it on the way to world coordinates and back.
    krt::geom::CEcs m_ecs;
    CPointField* m_centre = nullptr;
    CValueField* m_radius = nullptr;
    // Labels, so these three take no input: of the sizes, only the radius can be typed.
    QLabel* m_diameter = nullptr;
    QLabel* m_circumference = nullptr;
    QLabel* m_area = nullptr;
};

class CPropertyArcDialog final : public CPropertySingleDialog
{
public:
    CPropertyArcDialog(CQUOR* document, qor::CEntArc* ent, QWidget* parent);
    void SetPickedPoint(const krt::geom::PNT_3D& world) override;
    void UpdateEntity() override;

private:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;
    void UpdateDerived();

    qor::CEntArc& m_arc;
    krt::geom::CEcs m_ecs;
    CPointField* m_centre = nullptr;
    CValueField* m_radius = nullptr;
    // Both angles can be typed; the total and the length below are labels and cannot.
    CValueField* m_startAngle = nullptr;
    CValueField* m_endAngle = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_length = nullptr;
};

class CPropertyEllipseDialog final : public CPropertySingleDialog
{
public:
    CPropertyEllipseDialog(CQUOR* document, qor::CEntEllipse* ent, QWidget* parent);
    void SetPickedPoint(const krt::geom::PNT_3D& world) override;
    void UpdateEntity() override;

private:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;
    void UpdateDerived();

    qor::CEntEllipse& m_ellipse;
    krt::geom::CEcs m_ecs;
    CPointField* m_centre = nullptr;
    CValueField* m_major = nullptr;
    CValueField* m_minor = nullptr;
    CValueField* m_startAngle = nullptr;
    CValueField* m_endAngle = nullptr;
    // One label per axis, for display only; the lengths are typed in the major and minor fields
    // above.
    std::array<QLabel*, 3> m_axisEnd{};
    QLabel* m_ratio = nullptr;
};
