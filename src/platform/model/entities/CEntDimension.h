#pragma once

#include "platform/kit/Ref.h"
#include "platform/model/entities/IBlockQuery.h"
#include "platform/model/entities/TEntKind.h"
#include "platform/model/tables/CDimStyle.h"

namespace qor {

class CBlock;
class CObjectFactory;

// What the three dimension kinds share: a base style with per-field overrides, the text (empty or "<>":
// the measured value; otherwise the user's text, where "<>" stands for the value), the text point in the
// entity's own system, and an anonymous block at the origin generated from all of the style's fields (or
// a ready block given by a file). Definition points are world coordinates.
class CEntDimension : public CEnt, public IBlockQuery
{
public:
    CDimStyle* GetBaseDimStyle() const noexcept { return m_style.GetBaseDimStyle(); }
    void SetBaseDimStyle(CDimStyle* style);
    // The effective settings: the base's fields with the overrides.
    const COverriddenDimStyle& GetDimStyle() const noexcept { return m_style; }
    // Overrides fields: the dimension keeps the base and the differences of data from it.
    void OverrideDimStyle(const TDimStyle& data);

    const krt::String& GetTextEntered() const noexcept { return m_text; }
    void SetTextEntered(const krt::String& text);
    const krt::geom::PNT_3D& GetTextPnt() const noexcept { return m_textPnt; }
    void SetTextPnt(const krt::geom::PNT_3D& point);
    // The text point with the flag that says whether the user placed it; unplaced, the text goes back to
    // where the style puts it (the point given is then replaced by that place).
    void SetTextPlacement(const krt::geom::PNT_3D& point, bool moved);
    // The text point was placed by the user (else it follows the dimension line).
    bool IsTextMoved() const noexcept { return m_textMoved; }
    // The angle of the text in the entity's own system, as the last generation placed it (radians).
    double GetTextRotation() const noexcept { return m_textRotation; }
    // The fields of the effective style that the dimension overrides (bit i: field i of TDimStyle); the
    // others follow the base style.
    std::uint64_t GetOverriddenFields() const noexcept { return m_overrides; }
    // The measured value in drawing units (radians for angles), before scaling and rounding.
    virtual double GetMeasurement() const = 0;
    // The text that the block shows: the formatted measurement put into the entered text.
    krt::String GetDisplayText() const;

    // Regenerates the block from the definition points and the style.
    void Rebuild(CObjectFactory* factory = nullptr);
    // Takes a ready block (read from a file) instead of generating one.
    void SetBlock(CBlock* block);

    CBlock* GetBlock() const override { return m_block.get(); }
    const IBlockQuery* GetBlockQuery() const override { return this; }
    krt::geom::Matrix44 GetPlacement(double pixelSize = 1.0) const override;
    krt::geom::Matrix44 GetCellMatrix(std::uint32_t cell, double pixelSize = 1.0) const override;

protected:
    CEntDimension();
    CEntDimension(const CEntDimension& other);
    ~CEntDimension() override;
    void AssignDimension(const CEntDimension& other);
    bool EqualDimension(const CEntDimension& other) const;
    void CountKindUses(int delta) const override;

private:
    void HoldStyleItems();
    // Replaces the effective style, keeping the use counts of the items it refers to.
    void ChangeStyle(CDimStyle* base, const TDimStyle& data, std::uint64_t overrides);

protected:
    COverriddenDimStyle m_style;
    krt::String m_text;
    krt::geom::PNT_3D m_textPnt;
    bool m_textMoved = false;
    krt::Ref<CBlock> m_block;
    std::uint64_t m_overrides = 0;
    double m_textRotation = 0.0;
    // Keep the overrides' text style and arrow blocks alive (TDimStyle holds them as plain pointers).
    krt::Ref<ITableItem> m_heldItems[3];
};

// A linear dimension measured along a direction (angle 0: horizontal, pi/2: vertical).
class CEntDimensionLinear final : public TEntKind<CEntDimensionLinear, CEntDimension, EntType::DimLinear>
{
public:
    const krt::geom::PNT_3D& GetExtPnt1() const noexcept { return m_ext1; }
    const krt::geom::PNT_3D& GetExtPnt2() const noexcept { return m_ext2; }
    const krt::geom::PNT_3D& GetDimLinePnt() const noexcept { return m_dimLine; }
    double GetAngle() const noexcept { return m_angle; }
    void SetDimension(const krt::geom::PNT_3D& ext1, const krt::geom::PNT_3D& ext2, const krt::geom::PNT_3D& dimLine,
                      double angle);
    double GetMeasurement() const override;

private:
    friend class TEntKind<CEntDimensionLinear, CEntDimension, EntType::DimLinear>;
    friend class CObjectFactory;
    CEntDimensionLinear() = default;
    CEntDimensionLinear(const CEntDimensionLinear&) = default;
    void AssignValues(const CEntDimensionLinear& other);
    bool EqualValues(const CEntDimensionLinear& other) const;

    krt::geom::PNT_3D m_ext1;
    krt::geom::PNT_3D m_ext2;
    krt::geom::PNT_3D m_dimLine;
    double m_angle = 0.0;
};

// A dimension aligned with its two extension points.
class CEntDimensionAligned final : public TEntKind<CEntDimensionAligned, CEntDimension, EntType::DimAligned>
{
public:
    const krt::geom::PNT_3D& GetExtPnt1() const noexcept { return m_ext1; }
    const krt::geom::PNT_3D& GetExtPnt2() const noexcept { return m_ext2; }
    const krt::geom::PNT_3D& GetDimLinePnt() const noexcept { return m_dimLine; }
    void SetDimension(const krt::geom::PNT_3D& ext1, const krt::geom::PNT_3D& ext2, const krt::geom::PNT_3D& dimLine);
    // The direction of the measured segment, in the XY plane.
    double GetLinearAngle() const;
    double GetMeasurement() const override;

private:
    friend class TEntKind<CEntDimensionAligned, CEntDimension, EntType::DimAligned>;
    friend class CObjectFactory;
    CEntDimensionAligned() = default;
    CEntDimensionAligned(const CEntDimensionAligned&) = default;
    void AssignValues(const CEntDimensionAligned& other);
    bool EqualValues(const CEntDimensionAligned& other) const;

    krt::geom::PNT_3D m_ext1;
    krt::geom::PNT_3D m_ext2;
    krt::geom::PNT_3D m_dimLine;
};

// An angular dimension on a vertex and two points (world), its arc through the arc point, which lies in the
// entity's own system like the text point. The arc point's side of the vertex chooses between the angle from
// the first point to the second and the rest of the turn.
class CEntDimensionAngular3Pt final : public TEntKind<CEntDimensionAngular3Pt, CEntDimension, EntType::DimAngular3Pt>
{
public:
    const krt::geom::PNT_3D& GetVertex() const noexcept { return m_vertex; }
    const krt::geom::PNT_3D& GetPnt1() const noexcept { return m_p1; }
    const krt::geom::PNT_3D& GetPnt2() const noexcept { return m_p2; }
    const krt::geom::PNT_3D& GetArcPnt() const noexcept { return m_arc; }
    void SetDimension(const krt::geom::PNT_3D& vertex, const krt::geom::PNT_3D& p1, const krt::geom::PNT_3D& p2,
                      const krt::geom::PNT_3D& arcPnt);
    double GetMeasurement() const override;

private:
    friend class TEntKind<CEntDimensionAngular3Pt, CEntDimension, EntType::DimAngular3Pt>;
    friend class CObjectFactory;
    CEntDimensionAngular3Pt() = default;
    CEntDimensionAngular3Pt(const CEntDimensionAngular3Pt&) = default;
    void AssignValues(const CEntDimensionAngular3Pt& other);
    bool EqualValues(const CEntDimensionAngular3Pt& other) const;

    krt::geom::PNT_3D m_vertex;
    krt::geom::PNT_3D m_p1;
    krt::geom::PNT_3D m_p2;
    krt::geom::PNT_3D m_arc;
};

} // namespace qor
