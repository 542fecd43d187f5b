#pragma once
#include "core/undo/ICADCmdExecuted.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"
#include "platform/model/core/CHandleObjectCollection.h"
#include "platform/model/core/ModelTypes.h"

#include <vector>

namespace qor {
class CLayer;
class CLtype;
} // namespace qor

// The record of a change of the current colour and line width; made before the new values are set.
class CPropColorLwCmdExecuted final : public ICADCmdExecuted
{
public:
    CPropColorLwCmdExecuted(CQUOR* quor, short colour, qor::enumLineWidth width);
    std::size_t GetMemSize() const override { return sizeof(*this); }

protected:
    void DoCADUndo() override;
    void DoCADRedo() override;

private:
    void Apply(short colour, qor::enumLineWidth width);

    short m_colourBefore;
    short m_colourAfter;
    qor::enumLineWidth m_widthBefore;
    qor::enumLineWidth m_widthAfter;
};

// Null for a null controller.
CPropColorLwCmdExecuted* CreateColLWCmdExecuted(CQUOR* quor, short colour, qor::enumLineWidth width);

// The record of a change of the current layer, current linetype and linetype scale, and of the layer and
// linetype tables: items added, removed and modified (each with the memento taken before its change). Made
// before the change; the modified items are entered with Changed.
class CPropLayerLtypeCmdExecuted final : public ICADCmdExecuted
{
public:
    CPropLayerLtypeCmdExecuted(CQUOR* quor, qor::CLayer* layer, qor::CLtype* ltype, double ltypeScaleBefore,
                               const qor::CHandleObjectVectorCollection& addedLayers,
                               const qor::CHandleObjectVectorCollection& removedLayers,
                               const qor::CHandleObjectVectorCollection& addedLtypes,
                               const qor::CHandleObjectVectorCollection& removedLtypes);
    ~CPropLayerLtypeCmdExecuted() override;

    void Changed(qor::CLayer* layer, krt::Ref<krt::IMemento> before);
    void Changed(qor::CLtype* ltype, krt::Ref<krt::IMemento> before);
    bool HasChanges() const noexcept { return !m_layerMementos.empty() || !m_ltypeMementos.empty(); }

    std::size_t GetMemSize() const override { return sizeof(*this); }

protected:
    void DoCADUndo() override;
    void DoCADRedo() override;

private:
    void Apply(qor::CLayer* layer, qor::CLtype* ltype, const qor::CHandleObjectVectorCollection& layersToAdd,
               const qor::CHandleObjectVectorCollection& layersToRemove,
               const qor::CHandleObjectVectorCollection& ltypesToAdd,
               const qor::CHandleObjectVectorCollection& ltypesToRemove);

    double m_ltypeScale;
    krt::Ref<qor::CLayer> m_layerBefore;
    krt::Ref<qor::CLayer> m_layerAfter;
    krt::Ref<qor::CLtype> m_ltypeBefore;
    krt::Ref<qor::CLtype> m_ltypeAfter;
    qor::CHandleObjectVectorCollection m_modifiedLayers;
    qor::CHandleObjectVectorCollection m_addedLayers;
    qor::CHandleObjectVectorCollection m_removedLayers;
    qor::CHandleObjectVectorCollection m_modifiedLtypes;
    qor::CHandleObjectVectorCollection m_addedLtypes;
    qor::CHandleObjectVectorCollection m_removedLtypes;
    std::vector<krt::Ref<krt::IMemento>> m_layerMementos;
    std::vector<krt::Ref<krt::IMemento>> m_ltypeMementos;
};

// A record for modifications of layers and linetypes only (nothing added or removed, the current items and
// linetype scale kept); null layer or linetype means the current one. Null for a null controller.
CPropLayerLtypeCmdExecuted* CreateLLCmdExecutedForOnlyModify(CQUOR* quor, qor::CLayer* layer, qor::CLtype* ltype);
