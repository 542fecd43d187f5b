#pragma once

#include "dialogs/entity/CPropertySingleDialog.h"
#include "platform/geometry/RefSys.h"

class QCheckBox;
namespace qor {
class CEntFixedInsert;
class CEntImage;
class CEntInsert;
} // namespace qor

// The property dialogs of the placed objects: block inserts (scales, rotation, an array of copies), fixed
// inserts (one size, rotation) and raster images (scale, rotation, width and height in step with the scale,
// visibility). Each has the insertion point with its pick button, in world coordinates shown in the UCS.
class CPlacedDialog : public CPropertySingleDialog
{
public:
    using CPropertySingleDialog::CPropertySingleDialog;

protected:
    // The group "Punto di inserimento" with its pick button; the rubber line starts at the point given.
    CPointField& InsertionField(CPropertyForm& form, std::function<krt::geom::PNT_3D()> basePoint);
    // The block's name beside "Nome del blocco:".
    void BlockName(CPropertyForm& form, std::uint32_t id, const qor::CEnt& ent);

    CPointField* m_position = nullptr;
};

class CPropertyInsertDialog final : public CPlacedDialog
{
public:
    CPropertyInsertDialog(CQUOR* document, qor::CEntInsert* ent, QWidget* parent);
    void SetPickedPoint(const krt::geom::PNT_3D& world) override;
    void UpdateEntity() override;

private:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;

    qor::CEntInsert& m_insert;
    krt::geom::CEcs m_ecs;
    std::array<CValueField*, 3> m_scale{};
    CValueField* m_rotation = nullptr;
    CValueField* m_columns = nullptr;
    CValueField* m_rows = nullptr;
    CValueField* m_columnSpacing = nullptr;
    CValueField* m_rowSpacing = nullptr;
};

class CPropertyFixedInsertDialog final : public CPlacedDialog
{
public:
    CPropertyFixedInsertDialog(CQUOR* document, qor::CEntFixedInsert* ent, QWidget* parent);
    void SetPickedPoint(const krt::geom::PNT_3D& world) override;
    void UpdateEntity() override;

private:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;

    qor::CEntFixedInsert& m_insert;
    krt::geom::CEcs m_ecs;
    CValueField* m_size = nullptr;
    CValueField* m_rotation = nullptr;
};

class CPropertyImageDialog final : public CPlacedDialog
{
public:
    CPropertyImageDialog(CQUOR* document, qor::CEntImage* ent, QWidget* parent);
    void SetPickedPoint(const krt::geom::PNT_3D& world) override;
    void UpdateEntity() override;

private:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;
    // Scale, width and height follow the one typed last.
    void FollowScale();

    qor::CEntImage& m_image;
    CValueField* m_scale = nullptr;
    CValueField* m_rotation = nullptr;
    CValueField* m_width = nullptr;
    CValueField* m_height = nullptr;
    QCheckBox* m_visible = nullptr;
};
