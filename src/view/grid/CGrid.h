#pragma once
#include "platform/geometry/Point.h"
#include "platform/kit/IMementable.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"

// The snap lattice, the grid of dots shown in the view and the lattice angle that ortho follows, in the
// coordinates of the current UCS. Part of the view state kept for previous views.
class CGrid : public virtual krt::IMementable
{
public:
    CGrid() = default;
    CGrid(const CGrid&) = default;
    CGrid& operator=(const CGrid&) = default;
    // Both flags and all seven doubles equal (exact).
    bool operator==(const CGrid& other) const;
    bool Equals(const CGrid& other) const { return *this == other; }

    // A spacing this close to 0 cannot space a lattice.
    static bool IsNearZero(double spacing) noexcept { return spacing >= -1e-12 && spacing <= 1e-12; }

    bool IsGridActive() const noexcept { return gridOn; }
    bool IsSnapActive() const noexcept { return snapOn; }
    void GetSnap(double& baseX, double& baseY, double& spacingX, double& spacingY, double& angle) const noexcept;
    void GetGrid(double& spacingX, double& spacingY) const noexcept;
    // Both grid spacings exactly 0: the grid shows the snap lattice.
    bool IsGridBySnap() const noexcept { return gridSpacingX == 0.0 && gridSpacingY == 0.0; }
    // A near-zero snap spacing is stored as 1.
    void SetSnap(bool on, double baseX, double baseY, double spacingX, double spacingY, double angle) noexcept;
    // With the grid on, a near-zero spacing is stored as 1; with it off the spacings are kept as given.
    void SetGrid(bool on, double spacingX, double spacingY) noexcept;
    void SetGridBySnap() noexcept;

    krt::Ref<krt::IMemento> CreateMemento() const override;
    bool HasChanged(const krt::IMemento& memento) const override;

    krt::geom::PNT_2D snapBase{0.0, 0.0};
    double snapSpacingX = 10.0;
    double snapSpacingY = 10.0;
    double snapAngle = 0.0; // radians, counter-clockwise
    // 0 and 0: the grid takes the snap spacing.
    double gridSpacingX = 0.0;
    double gridSpacingY = 0.0;
    bool gridOn = false;
    bool snapOn = false;

protected:
    void OnSetMemento(const krt::IMemento& memento) override;
};

// The grid's fields as saved.
class CGridMemento final : public krt::IMemento
{
public:
    explicit CGridMemento(const CGrid& grid);
    std::size_t GetMemSize() const noexcept { return sizeof(*this); }

    krt::geom::PNT_2D snapBase;
    double snapSpacingX;
    double snapSpacingY;
    double snapAngle;
    double gridSpacingX;
    double gridSpacingY;
    bool gridOn;
    bool snapOn;
};

// Moves x and y onto the lattice (nearest node, halves rounding up) when snap is on; z is kept.
void SnapCoord(const CGrid& grid, krt::geom::PNT_3D& point);
// Constrains the point to the lattice's two directions through the base (ties vertical); z is kept.
void OrthoTransform(const CGrid& grid, const krt::geom::PNT_3D& base, krt::geom::PNT_3D& point);
