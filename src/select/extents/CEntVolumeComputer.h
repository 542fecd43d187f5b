#pragma once
#include "platform/geometry/Rect.h"

namespace qor {
class CData;
class CEnt;
class CEntCollection;
} // namespace qor

// The cached 3D extents of all entities of one document's data, recomputed on demand after an invalidation.
class CEntVolumeComputer
{
public:
    explicit CEntVolumeComputer(qor::CData* data) : m_data(data) {}

    void Invalidate() noexcept { m_valid = false; }
    bool IsValid() const noexcept { return m_valid; }
    // Grows valid extents by one entity; nothing while invalid.
    void AddEnt(const qor::CEnt& ent);
    // Grows valid extents by the entities (stopping at a null one); nothing while invalid.
    void AddEnts(const qor::CEntCollection& ents);
    // Recomputes when invalid; an invalid region for a document without entities.
    const krt::geom::RECT_3D& GetBdry();

private:
    qor::CData* m_data;
    krt::geom::RECT_3D m_box;
    bool m_valid = false;
};
