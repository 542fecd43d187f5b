#pragma once
#include "platform/geometry/Line.h"
#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"
#include "platform/kit/IRefCounter.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/entities/CEntInsertStack.h"
#include "platform/model/entities/IEntVisitor.h"

#include <cstdint>
#include <limits>

class CQUORView;
class IDisplayEntIterator;
class IEntPickerStrategy;
class IProjector;

// Answers which entities lie under an aperture of one view. It walks the view's display entities, which come
// from the display lists' spatial index already put back into display order, so only entities whose cached
// region meets the aperture are visited; it keeps those whose drawing and layer are in the wanted lock state,
// lets the strategy veto each, hit-tests the rest and reports hits. The view's strategy makes the concrete
// picker (C3DEntPicker), which supplies the hit tests of the single kinds.
class IEntPicker : public krt::IRefCounter, public qor::IConstEntVisitor
{
public:
    static constexpr double kMiss = std::numeric_limits<double>::infinity();
    static constexpr std::uint32_t kNoCode = 0xFFFFFFFFu;

    // The layer and drawing flag tests of a lock mode: (layer flags & layerMask) == layerWanted, and for an
    // entity of a drawing (drawing flags & drawingMask) == 1.
    struct TLockTest
    {
        std::uint32_t layerMask;
        std::uint32_t layerWanted;
        std::uint32_t drawingMask;
    };
    static constexpr TLockTest LockTestOf(qor::enumSelectLayersLockedStatus mode) noexcept
    {
        switch (mode) {
        case qor::selLockedLayersOnly:
            return {0x85, 4, 0x11};
        case qor::selAllLayers:
            return {0x81, 0, 0x01};
        default:
            return {0x85, 0, 0x11};
        }
    }

    // Sets the pick point, the aperture (two pixels wider on every side than dx and dy), its edges and radii.
    void SetAperture(const krt::geom::PNT_2D& point, double dx, double dy);
    // Tests every display entity of the iterator whose region meets the aperture and reports hits.
    void Pick(IDisplayEntIterator* iterator, const krt::geom::PNT_2D& point, double dx, double dy);
    // Advances to the next entity that passes the filters and lies inside the window (or, crossing, is hit by
    // the aperture); null once the iterator is exhausted, and on every later call.
    qor::CEnt* FindInWindow(IDisplayEntIterator* iterator, const krt::geom::RECT_2D& window, bool crossing);

    // Whether the entity's drawing and layer pass the lock mode's tests.
    bool PassesLockTest(const qor::CEnt& ent) const;

    const krt::geom::RECT_2D& GetAperture() const noexcept { return m_aperture; }
    const krt::geom::PNT_2D& GetPickPoint() const noexcept { return m_pickPoint; }
    double GetInnerRadius() const noexcept { return m_innerRadius; }
    double GetOuterRadius() const noexcept { return m_outerRadius; }

    // Blocks, fixed inserts, hatches and dimensions are tested by their parts; attributes and attribute
    // definitions go to the text visit.
    void visit(const qor::CEntAttdef& ent) override;
    void visit(const qor::CEntAttrib& ent) override;
    void visit(const qor::CEntInsert& ent) override;
    void visit(const qor::CEntFixedInsert& ent) override;
    void visit(const qor::CEntHatch& ent) override;
    void visit(const qor::CEntDimensionLinear& ent) override;
    void visit(const qor::CEntDimensionAligned& ent) override;
    void visit(const qor::CEntDimensionAngular3Pt& ent) override;

protected:
    IEntPicker(const CQUORView* view, IEntPickerStrategy* strategy, qor::enumSelectLayersLockedStatus mode);
    ~IEntPicker() override = default;

    // Pushes the insert and its matrix, tests each part and the insert's attributes under the same rules as
    // Pick, and reports each hit part itself with its world transform.
    virtual void VisitComplexEnt(const qor::CEnt& ent) = 0;
    // Texts, attribute definitions and attributes.
    virtual void VisitText(const qor::CEnt& ent) = 0;

    // Every visit of a concrete picker sets these for the entity it tests.
    void SetHit(double distance, std::uint32_t code) noexcept
    {
        m_distance = distance;
        m_code = code;
    }
    void SetMiss() noexcept { SetHit(kMiss, kNoCode); }

    const CQUORView* m_view;
    IEntPickerStrategy* m_strategy;
    const IProjector* m_projector;
    krt::geom::Matrix44 m_toWorld;
    krt::geom::RECT_2D m_aperture;
    krt::geom::LINE_2D m_top, m_bottom, m_left, m_right;
    krt::geom::PNT_2D m_pickPoint;
    double m_distance = kMiss;
    double m_innerRadius = 0;
    double m_outerRadius = 0;
    TLockTest m_lockTest;
    qor::CEntInsertStackState m_inserts;
    std::uint32_t m_code = 0;
};
