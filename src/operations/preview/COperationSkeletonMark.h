#pragma once
#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"
#include "platform/model/entities/CEntCollection.h"
#include "view/IMark.h"

#include <cstdint>
#include <memory>
#include <vector>

class CQUORView;
class CQuorViewDrawMgr;
namespace qor {
class CEnt;
class CLtype;
} // namespace qor

// The live preview of one operation at one moment: construction lines, selection windows, rectangles and
// dragged entities, drawn in the operation's trace colour. An operation builds one per cursor move and drops it
// at once; the views keep the shown mark until the next clear. Exported so that host commands preview too.
class COperationSkeletonMark final : public IMark
{
public:
    // One item of the preview; with a view it shows only there (and on the detail view that view designates).
    class ISubEntity
    {
    public:
        explicit ISubEntity(CQUORView* view) : m_view(view) {}
        virtual ~ISubEntity() = default;
        ISubEntity(const ISubEntity&) = delete;
        ISubEntity& operator=(const ISubEntity&) = delete;
        virtual void Draw(CQUORView& view, CQuorViewDrawMgr& drawer, std::uint32_t flags) = 0;
        CQUORView* GetView() const noexcept { return m_view; }
        // Whether the item shows on the view being drawn.
        bool ShowsOn(const CQUORView& view) const noexcept;

    private:
        CQUORView* m_view;
    };

    // An entity of the preview, held by one reference, in the mark's colour or its own.
    class CDrawEntSubEnt final : public ISubEntity
    {
    public:
        CDrawEntSubEnt(CQUORView* view, qor::CEnt& ent, std::uint32_t colour, bool ownColour);
        void Draw(CQUORView& view, CQuorViewDrawMgr& drawer, std::uint32_t flags) override;
        qor::CEnt& GetEnt() const noexcept { return *m_ent; }
        bool HasOwnColour() const noexcept { return m_ownColour; }

    private:
        krt::Ref<qor::CEnt> m_ent;
        std::uint32_t m_colour;
        bool m_ownColour;
    };

    static krt::Ref<COperationSkeletonMark> Create(std::uint32_t colour);

    void AddConstructionLine(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, CQUORView* view = nullptr);
    void AddConstructionLineLtype(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, qor::CLtype& ltype,
                                  double scale, CQUORView* view = nullptr);
    // The window of a selection: solid when dragged from left to right, dashed from right to left.
    void AddSelectionRect(const krt::geom::PNT_3D& corner1, const krt::geom::PNT_3D& corner2,
                          CQUORView* view = nullptr);
    void AddRect(const krt::geom::PNT_3D& corner1, const krt::geom::PNT_3D& corner2, CQUORView* view = nullptr);
    // Takes its own reference on the entity.
    void AddEntity(qor::CEnt& ent, bool ownColour, CQUORView* view = nullptr);
    // The collection scaled and rotated about the base and moved to the target, drawn in white.
    void AddTransfEntity(const krt::geom::PNT_3D& base, const krt::geom::PNT_3D& target, double scale, double rotation,
                         const qor::CEntCollection& ents, CQUORView* view = nullptr);
    // An item made by the caller; holdsEntities when it draws entities.
    void AddSubEnt(std::unique_ptr<ISubEntity> sub, bool holdsEntities);
    bool HasElements() const noexcept { return !m_subs.empty(); }
    bool HoldsEntities() const noexcept { return m_holdsEntities; }
    const std::vector<std::unique_ptr<ISubEntity>>& GetSubEntities() const noexcept { return m_subs; }
    std::uint32_t GetColour() const noexcept { return m_colour; }

    void Draw(CQUORView* view, std::uint32_t flags) override;

private:
    explicit COperationSkeletonMark(std::uint32_t colour) : m_colour(colour) {}

    std::vector<std::unique_ptr<ISubEntity>> m_subs;
    std::uint32_t m_colour;
    bool m_holdsEntities = false;
};
