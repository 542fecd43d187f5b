#pragma once
#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"

#include <cstdint>
#include <map>
#include <string>

class CQUOR;
namespace qor {
class CBlock;
class CData;
class CDimStyle;
class CDrawing;
class CEnt;
class CEntBlockInsert;
class CEntCollection;
class CEntDimension;
class CEntHatch;
class CLayer;
class CLtype;
class CQuorUserType;
class CStyle;
class TEXT_3D;
struct TDimStyle;
} // namespace qor

// Copies the whole drawing content of one document into another: text styles, linetypes, layers, dimension
// styles, named user systems, the lights and the current settings, then the drawing types and drawings, the
// blocks and every entity. Every reference to a table item or block is replaced by the destination's item
// of the same name, so nothing of the destination points into the source. Same-named layers, text and
// dimension styles and blocks are overwritten; linetypes and user systems that the destination has stay.
// The copier records no undo; its caller does. Both documents must outlive it.
class CQUORCopy
{
public:
    CQUORCopy(CQUOR* source, CQUOR* destination);

    // The whole copy, inside one bracket of the destination's source event. Running it twice copies again.
    void Esegui();

    void copyTables();
    void copyTableStyles();
    void copyDrawingTypes();
    void copyBlocks();
    void copyABlock(qor::CBlock* block);
    // A new entity of the destination equal to the source entity (in no table yet), or null when the kind is
    // not copied (attributes alone, point clouds, triangulations, the host's kinds, entities of a user type
    // with a kind) or its block is missing.
    krt::Ref<qor::CEnt> copyAnEntity(qor::CEnt* ent);

    // Whether the lights step adds the source's point lights (it always takes the light settings). A command
    // that copies the same source several times adds them only once.
    void SetAddPointLights(bool add) noexcept { m_addPointLights = add; }

protected:
    void copyTableLtypes();
    void copyTableLayers();
    void copyTableDimStyles();
    void copyTableUcs();
    void copyTableLights();
    void copyCurrentSettings();
    void copyDrawings();
    void copyDrawingsEnts();
    void copyEntities(qor::CDrawing* source);
    void copyImages(qor::CDrawing* source);
    void createBlock(const std::string& name, const krt::geom::PNT_3D& base, std::uint32_t flags,
                     const qor::CEntCollection& ents, qor::CQuorUserType* userType, std::uint64_t userData);
    // The destination name of a source block: named blocks keep theirs; an anonymous one keeps its name when
    // the destination lacks it, else gets the first "*U<n>" that neither the destination's table nor an
    // earlier answer holds. The same source name always gets the same answer.
    std::string AskForAPrivateAnonymousName(const std::string& name);

    qor::CLayer* GetNewLayerPtr(const qor::CLayer* layer) const;
    qor::CLtype* GetNewLtypePtr(const qor::CLtype* ltype) const;
    qor::CStyle* GetNewStylePtr(const qor::CStyle* style) const;
    qor::CDimStyle* GetNewDimStylePtr(const qor::CDimStyle* style) const;

private:
    // The style record with its text style and arrowhead blocks taken from the destination.
    qor::TDimStyle RemapDimStyle(const qor::TDimStyle& source);
    void RemapText(const qor::TEXT_3D& source, qor::TEXT_3D& target) const;
    void RemapCommon(const qor::CEnt& source, qor::CEnt& copy) const;
    bool RemapInsert(const qor::CEntBlockInsert& source, qor::CEntBlockInsert& copy);
    void RemapHatch(qor::CEntHatch& copy);
    bool RemapDimension(const qor::CEntDimension& source, qor::CEntDimension& copy);

    CQUOR* m_source;
    CQUOR* m_destination;
    qor::CData* m_sourceData;
    qor::CData* m_destData;
    qor::CDrawing* m_target = nullptr;
    std::uint32_t m_anonymousCounter = 0;
    std::map<std::string, std::string> m_anonymousNames;
    bool m_addPointLights = true;
};

// Replaces the block by the destination's block of the same name, adding an empty one at the origin when
// there is none; null stays null.
void FindOrAddBlockRef(qor::CData* destination, qor::CBlock** block);
