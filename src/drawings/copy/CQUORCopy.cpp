/*
 * Copies the tables, drawing types, drawings, blocks and entities of one CQUOR into another.
 * Source objects point to layers, styles and blocks of the source's data, so the copies are given
 * the destination's objects of the same name instead. That is why the order matters: whatever is
 * looked up by name has to be copied before the things that refer to it. Two pieces of state link
 * the steps: m_target, the drawing that receives entities and images, and m_anonymousNames, which
 * lets a renamed anonymous block and its inserts agree on the new name.
 */
#include "drawings/copy/CQUORCopy.h"

#include "core/CQUOR.h"
#include "core/VarId.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/QuorModule.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"
#include "resources/strings/Str.h"
#include "view/CLightModel.h"

#include <cstdio>
#include <set>

namespace {

// The numeric kind of the user type of a private block that is copied all the same.
constexpr std::uint32_t kCopiedPrivateBlockKind = 4096;

// The entity kinds that are copied on their own (an attribute comes only with its insert).
bool IsCopiedKind(qor::EntType type)
{
    switch (type) {
    case qor::EntType::Attrib:
    case qor::EntType::PointCloud:
    case qor::EntType::Triangulation:
    case qor::EntType::None:
        return false;
    default:
        // Kinds numbered from FirstUserType on are not copied, so a new built-in kind below that
        // limit is copied unless it is listed above.
        return qor::ToCode(type) < qor::ToCode(qor::EntType::FirstUserType);
    }
}

std::string NameOf(const qor::ITableItem* item)
{
    // An insert without a block gives an empty name here, which AskForAPrivateAnonymousName hands
    // back unchanged.
    return item ? item->GetName().str() : std::string();
}

// Calls the copier once per block, each after the blocks it uses.
class CQUORCopyBlock final : public qor::IBlockOperation
{
public:
    explicit CQUORCopyBlock(CQUORCopy& copy) : m_copy(copy) {}
    // Because used blocks come first, an insert nested in this block finds its own block already
    // in the destination.
    void Visit(qor::CBlock& block) override { m_copy.copyABlock(&block); }

private:
    CQUORCopy& m_copy;
};

} // namespace

// Both pointers are dereferenced at once, so neither may be null.
CQUORCopy::CQUORCopy(CQUOR* source, CQUOR* destination)
    : m_source(source), m_destination(destination), m_sourceData(source->GetData()), m_destData(destination->GetData())
{}

void CQUORCopy::Esegui()
{
    // The bracket lies on the destination's event source and stays open until the method is left,
    // also by an exception.
    krt::CEventBracket bracket(*m_destination->GetQuorSourceEvent());
    // Drawings have to exist before their entities are added, and blocks before the entities too:
    // an insert whose block is not found in the destination is dropped.
    copyTables();
    copyDrawingTypes();
    copyDrawings();
    copyBlocks();
    copyDrawingsEnts();
}

// --- tables

void CQUORCopy::copyTables()
{
    // Styles come first because linetype dashes and dimension styles name a text style. Linetypes
    // precede the layers that use them, and the current settings come last because they look up
    // entries of the other tables.
    copyTableStyles();
    copyTableLtypes();
    copyTableLayers();
    copyTableDimStyles();
    copyTableUcs();
    copyTableLights();
    copyCurrentSettings();
}

void CQUORCopy::copyTableStyles()
{
    qor::CStyle* sourceStandard = qor::GetStyleStandard(*m_sourceData);
    qor::CData::CStyleIterator styles(*m_sourceData);
    while (qor::CStyle* style = styles.GetNext()) {
        // The standard style is paired by its role, not its name, so the source's standard always
        // lands on the destination's.
        qor::CStyle* target = style == sourceStandard ? qor::GetStyleStandard(*m_destData)
                                                      : qor::FindStyle(*m_destData, style->GetName().str());
        if (!target)
            target = qor::AddNewStyle(*m_destData, style->GetName(), style->GetFontFile());
        if (!target)
            continue;
        // This matters for the standard style, which may have had another name in the destination.
        target->SetName(style->GetName());
        target->SetStyle(style->GetFontFile(), style->GetHeight(), style->GetWidthFactor(), style->GetOblique(),
                         style->GetGenFlags(), !style->IsHoriz());
        // SetStyle takes no big font, so the font pair is set separately.
        target->SetFont(style->GetFontFile(), style->GetBigFontFile());
        target->SetFlags(style->GetFlags());
    }
}

void CQUORCopy::copyTableLtypes()
{
    qor::CData::CLtypeIterator ltypes(*m_sourceData);
    while (qor::CLtype* ltype = ltypes.GetNext()) {
        // An existing linetype keeps its definition, unlike text styles and layers, which are
        // overwritten. Linetypes of external references are not brought over, so a later lookup of
        // one gives null unless the destination has that name.
        if (ltype->IsXRef() || qor::FindLtype(*m_destData, ltype->GetName().str()))
            continue;
        qor::CLtypeComplexDashSeq dashes;
        for (std::uint32_t i = 0; i < ltype->GetNoDashes(); ++i) {
            const qor::ILtypeComplexDash& dash = ltype->GetDash(i);
            // A dash with text refers to a text style of the source, so it needs the remapping; a
            // plain dash is only a length.
            if (const qor::TEXT_3D* text = dash.GetText()) {
                qor::TEXT_3D copy;
                RemapText(*text, copy);
                dashes.AddDashText(copy, dash.GetLength());
            } else {
                dashes.AddDashDouble(dash.GetLength());
            }
        }
        if (qor::CLtype* added = qor::AddNewLtype(*m_destData, ltype->GetName())) {
            added->SetLtype(ltype->GetName(), ltype->GetFlags(), ltype->GetDescription());
            added->SetDashSeq(dashes);
        }
    }
}

void CQUORCopy::copyTableLayers()
{
    qor::CData::CLayerIterator layers(*m_sourceData);
    while (qor::CLayer* layer = layers.GetNext()) {
        // An entity on a private layer gets a layer only if the destination has one of that name.
        if (layer->IsPrivate())
            continue;
        qor::CLayer* target = qor::FindLayer(*m_destData, layer->GetName().str());
        if (!target)
            target = qor::AddNewLayer(*m_destData, layer->GetName());
        // A layer found by name is overwritten as well, so the source's colour, linetype and line
        // width win.
        if (target)
            target->SetLayer(layer->GetName(), layer->GetFlags(), layer->GetColor(), GetNewLtypePtr(layer->GetLtype()),
                             layer->GetLineWidth());
    }
}

void CQUORCopy::copyTableDimStyles()
{
    qor::CData::CDimStyleIterator styles(*m_sourceData);
    while (qor::CDimStyle* style = styles.GetNext()) {
        // The remapping can add blocks for the arrows to the destination, since the block step has
        // not run yet.
        const qor::TDimStyle values = RemapDimStyle(style->GetData());
        if (qor::CDimStyle* target = qor::FindDimStyle(*m_destData, style->GetName().str()))
            target->SetData(values);
        else
            qor::AddNewDimStyle(*m_destData, style->GetName(), values, 0);
    }
}

void CQUORCopy::copyTableUcs()
{
    qor::CUcsTable* table = qor::GetMainUcsTable(*m_destData);
    qor::CData::CUcsIterator systems(*m_sourceData);
    while (qor::CUcs* ucs = systems.GetNext()) {
        // A coordinate system of the same name stays as the destination has it.
        if (table->Find(ucs->GetName().str()))
            continue;
        const krt::geom::CRightRefSys& frame = ucs->GetRefSys();
        krt::Ref<qor::CUcs> copy =
            qor::CUcs::Create(ucs->GetName(), frame.GetOrigin(), frame.GetXAxis(), frame.GetYAxis());
        table->Add(copy.get());
    }
}

void CQUORCopy::copyTableLights()
{
    const CLightModel* from = m_source->GetLightModel();
    CLightModel* to = m_destination->GetLightModel();
    // If either side has no light model, neither the lights nor the notification are dealt with.
    if (!from || !to)
        return;
    to->SetAmbientLightColor(from->GetAmbientLightColor());
    to->SetAmbientLightIntensity(from->GetAmbientLightIntensity());
    to->SetCameraLightColor(from->GetCameraLightColor());
    to->EnablesCameraLight(from->IsCameraLightEnabled());
    to->SetCameraLightIntensity(from->GetCameraLightIntensity());
    // Shaded views colour their faces by the lights: they hear of them as of the lights command.
    m_destination->GetQuorSourceEvent()->NotifyVarChanged(static_cast<std::uint32_t>(VarId::Lights));
    if (!m_addPointLights)
        return;
    // The settings above replace the destination's, whereas point lights are added to it; other
    // light types are passed over.
    for (std::uint32_t i = 0; i < from->GetNoLights(); ++i)
        if (const ILight* light = from->GetLight(i); light->GetType() == ILight::Point)
            to->AddNewPointLight(light->GetName(), light->GetColor(), light->GetIntensity(), light->GetPosition(),
                                 light->GetFlags());
}

void CQUORCopy::copyCurrentSettings()
{
    SetCurColor(*m_destination, GetCurColor(*m_source));
    // Here and below, a source setting without a counterpart of its name leaves the destination's
    // current one unchanged.
    if (qor::CLayer* layer = GetNewLayerPtr(GetCurLayer(*m_source)))
        SetCurLayer(*m_destination, layer);
    if (qor::CLtype* ltype = GetNewLtypePtr(GetCurLtype(*m_source)))
        SetCurLtype(*m_destination, ltype);
    if (qor::CStyle* style = GetNewStylePtr(GetCurStyle(*m_source)))
        SetCurStyle(*m_destination, style);

    const qor::COverriddenDimStyle& current = GetCurDimStyle(*m_source);
    // The values come from the current style with its overrides, not from the base, so changes
    // never saved in a named style are carried over too.
    if (qor::CDimStyle* base = GetNewDimStylePtr(current.GetBaseDimStyle()))
        SetCurDimStyle(*m_destination, base, RemapDimStyle(current.GetData()));

    if (const qor::CUcs* ucs = GetCurUcs(*m_source)) {
        // The name is tried first, then the number of a predefined system. Zero means that it is
        // not a predefined one, and system 1 is then the fallback.
        if (const qor::CUcs* same = qor::FindUcs(*m_destData, ucs->GetName().str()))
            SetCurUcs(*m_destination, same);
        else if (const unsigned predefined = GetPredefinedUcs(ucs))
            SetCurUcs(*m_destination, GetPredefinedUcs(predefined));
        else
            SetCurUcs(*m_destination, GetPredefinedUcs(1));
    } else {
        // A current system without a table entry has no name to look up, so its origin and axes
        // are passed on directly.
        const krt::geom::CRightRefSys& frame = GetCurUcsRefSys(*m_source);
        SetCurUcs(*m_destination, frame.GetOrigin(), frame.GetXAxis(), frame.GetYAxis());
    }
}

// --- drawings

void CQUORCopy::copyDrawingTypes()
{
    const qor::CDrawingManager& from = m_sourceData->GetDrawingManager();
    qor::CDrawingManager& to = m_destData->GetDrawingManager();
    for (std::uint32_t pos = 0; pos < from.GetNoDrawingTypes(); ++pos) {
        const qor::CDrawingType* type = from.GetDrawingTypeAtPos(pos);
        const qor::TDrawingTypeRights rights{type->CanModifyDrawing(), type->CanDeleteDrawing(),
                                             type->CanDeleteDrawingCur(), type->CanDeleteDrawingWithEnts()};
        // The id is carried over unchanged because drawings refer to their type by it.
        to.AddDrawingType(
            krt::MakeRef<qor::CDrawingType>(type->GetId(), type->GetName(), rights, type->GetIcon()).get());
    }
}

void CQUORCopy::copyDrawings()
{
    const qor::CDrawingManager& from = m_sourceData->GetDrawingManager();
    qor::CDrawingManager& to = m_destData->GetDrawingManager();
    for (std::uint32_t pos = 0; pos < from.GetNoDrawings(); ++pos) {
        const qor::CDrawing* drawing = from.GetDrawingAtPos(pos);
        // A drawing the destination has already receives the copy: pasting twice adds no drawings.
        qor::CDrawing* target = to.AddDrawing(drawing->GetTypeId(), drawing->GetName(), drawing->IsVisible(),
                                              drawing->IsLocked(), false, true);
        if (!target)
            continue;
        // The colour is also set on a drawing the destination already had, so the source's choice
        // replaces it.
        target->SetUseColor(drawing->UseColor());
        target->SetColor(drawing->GetColor());
    }
}

void CQUORCopy::copyDrawingsEnts()
{
    const qor::CDrawingManager& from = m_sourceData->GetDrawingManager();
    const qor::CDrawingManager& to = m_destData->GetDrawingManager();
    for (std::uint32_t pos = 0; pos < from.GetNoDrawings(); ++pos) {
        qor::CDrawing* drawing = from.GetDrawingAtPos(pos);
        // The drawing is found again by type and name. Failing that, the active drawing of the
        // same type takes the content, and if there is none the source drawing's entities and
        // images are left out.
        m_target = to.FindDrawing(drawing->GetTypeId(), drawing->GetName().str());
        if (!m_target)
            m_target = to.GetActiveDrawing(drawing->GetTypeId());
        if (!m_target)
            continue;
        copyEntities(drawing);
        copyImages(drawing);
    }
    // Without a target copyEntities and copyImages do nothing, so a call outside this loop cannot
    // add to the last drawing.
    m_target = nullptr;
}

void CQUORCopy::copyEntities(qor::CDrawing* source)
{
    if (!m_target || !source)
        return;
    qor::CEntTable::Walk walk(source->GetEntTable());
    // copyAnEntity gives an empty reference for what it does not copy, and the walk goes on with
    // the next entity.
    while (qor::CEnt* ent = walk.GetNext())
        if (krt::Ref<qor::CEnt> copy = copyAnEntity(ent))
            m_target->GetEntTable().Add(copy.get(), true);
}

void CQUORCopy::copyImages(qor::CDrawing* source)
{
    if (!m_target || !source)
        return;
    for (std::uint32_t i = 0; i < source->GetNoImages(); ++i)
        m_destData->AddImage(*m_target, source->GetImage(i));
}

// --- blocks

void CQUORCopy::copyBlocks()
{
    const qor::CBlockTable* table = qor::GetMainBlockTable(*m_sourceData);
    if (table->GetNoItems() == 0)
        return;
    CQUORCopyBlock visitor(*this);
    try {
        qor::CBlockGraph(*table).VisitUndep(visitor);
    } catch (const qor::CCyclicGraphException&) {
        // A cyclic source ends the block step; the entities are copied all the same.
    }
}

void CQUORCopy::copyABlock(qor::CBlock* block)
{
    if (!block)
        return;
    qor::CQuorUserType* userType = block->GetUserType();
    // A skipped private block is missing from the destination unless its name is there already; in
    // that case inserts of it are dropped as well.
    if (block->IsPrivate() && userType->GetKind() != kCopiedPrivateBlockKind)
        return;
    // The name chosen here is remembered, and RemapInsert and RemapDimension get the same one when
    // they ask with the source's name.
    const std::string name = AskForAPrivateAnonymousName(block->GetName().str());
    qor::CEntCollection ents;
    qor::CEntTable::Walk walk(block->GetEntTable());
    while (qor::CEnt* ent = walk.GetNext())
        if (krt::Ref<qor::CEnt> copy = copyAnEntity(ent))
            ents.Add(copy.get());
    // The source's base point, so that every insert of the block keeps its place.
    createBlock(name, block->GetBasePoint(), block->GetFlags(), ents, userType, block->GetUserData());
}

void CQUORCopy::createBlock(const std::string& name, const krt::geom::PNT_3D& base, std::uint32_t flags,
                            const qor::CEntCollection& ents, qor::CQuorUserType* userType, std::uint64_t userData)
{
    qor::CBlockTable* table = qor::GetMainBlockTable(*m_destData);
    // A block of the same name is redefined in place, so the destination's existing inserts of it
    // show the source's content. This also fills the empty blocks that FindOrAddBlockRef added for
    // arrows.
    qor::CBlock* target = table->Find(name);
    if (target) {
        // A cycle can arise although neither side has one: the new content of A inserts B, while
        // the destination's B already inserts A.
        try {
            target->Redefine(ents, base);
            // Set after Redefine, so that a refused content leaves the old flags too.
            target->SetFlags(flags);
        } catch (const qor::CCyclicGraphException&) {
            // The block keeps its old content.
        }
    } else {
        krt::Ref<qor::CBlock> block = qor::CBlock::Create(name, base, flags, m_destData);
        block->Redefine(ents, base);
        if (!table->Add(block.get()))
            return;
        target = block.get();
    }
    target->SetUserType(userType);
    target->SetUserData(static_cast<std::uintptr_t>(userData));
}

std::string CQUORCopy::AskForAPrivateAnonymousName(const std::string& name)
{
    // Only names that begin with an asterisk are anonymous. Any other is returned as it is, and
    // its block then replaces the destination's namesake.
    if (name.empty() || name.front() != '*')
        return name;
    // Needed for more than speed: once the block has been added its name counts as taken, and a
    // second search would give its inserts a different one.
    if (auto known = m_anonymousNames.find(name); known != m_anonymousNames.end() && !known->second.empty())
        return known->second;
    // A name already handed out may not be in the table yet: it is taken as much as one that is.
    std::set<std::string> handedOut;
    for (const auto& [from, to] : m_anonymousNames)
        handedOut.insert(to);
    const qor::CBlockTable* table = qor::GetMainBlockTable(*m_destData);
    const auto taken = [&](const std::string& candidate) {
        return table->Find(candidate) || handedOut.count(candidate) > 0;
    };
    std::string result = name;
    if (taken(result)) {
        // The search starts after the number of blocks: if "*U3" is taken in a table of 5, "*U6"
        // is tried first, then "*U7", until one is neither in the table nor handed out.
        m_anonymousCounter = table->GetNoItems();
        do {
            ++m_anonymousCounter;
            result = "*U" + std::to_string(m_anonymousCounter);
        } while (taken(result));
    }
    // Recorded even if the name did not change, because later requests depend on finding it here.
    m_anonymousNames[name] = result;
    return result;
}

void FindOrAddBlockRef(qor::CData* destination, qor::CBlock** block)
{
    // A null reference stays null, so a dimension style without an arrow block remains without
    // one.
    if (!destination || !block || !*block)
        return;
    // The pointer is an input and an output: it arrives at the source's block and leaves at the
    // destination's. A missing block is added under its name alone; its content comes only when
    // copyABlock reaches the source block of that name.
    const krt::String name = (*block)->GetName();
    qor::CBlock* found = qor::FindBlock(*destination, name.str());
    *block = found ? found : qor::AddNewBlock(*destination, name);
}

// --- lookups by name

qor::CLayer* CQUORCopy::GetNewLayerPtr(const qor::CLayer* layer) const
{
    // Null goes in and out unchanged, and a name the destination does not have also gives null, so
    // callers must expect it. The three lookups below work the same way.
    return layer ? qor::FindLayer(*m_destData, layer->GetName().str()) : nullptr;
}

qor::CLtype* CQUORCopy::GetNewLtypePtr(const qor::CLtype* ltype) const
{
    return ltype ? qor::FindLtype(*m_destData, ltype->GetName().str()) : nullptr;
}

qor::CStyle* CQUORCopy::GetNewStylePtr(const qor::CStyle* style) const
{
    return style ? qor::FindStyle(*m_destData, style->GetName().str()) : nullptr;
}

qor::CDimStyle* CQUORCopy::GetNewDimStylePtr(const qor::CDimStyle* style) const
{
    return style ? qor::FindDimStyle(*m_destData, style->GetName().str()) : nullptr;
}

qor::TDimStyle CQUORCopy::RemapDimStyle(const qor::TDimStyle& source)
{
    qor::TDimStyle values = source;
    // The plain values came with the assignment; the text style and the arrow blocks are pointers
    // into the source's data and have to be exchanged.
    values.textStyle = GetNewStylePtr(source.textStyle);
    FindOrAddBlockRef(m_destData, &values.arrowBlock1);
    FindOrAddBlockRef(m_destData, &values.arrowBlock2);
    return values;
}

// --- entities

void CQUORCopy::RemapText(const qor::TEXT_3D& source, qor::TEXT_3D& target) const
{
    target = source;
    // The assignment brought along the source's style pointer, which is replaced here.
    target.SetStyle(GetNewStylePtr(source.GetStyle()));
}

void CQUORCopy::RemapCommon(const qor::CEnt& source, qor::CEnt& copy) const
{
    copy.SetLayer(GetNewLayerPtr(source.GetLayer()));
    copy.SetLtype(GetNewLtypePtr(source.GetLtype()));
    copy.SetUserData(0);
    // The style read from the copy is still the source's, so its name leads to the destination's
    // style.
    if (auto* text = dynamic_cast<qor::CEntTextBase*>(&copy))
        text->SetStyle(GetNewStylePtr(text->GetText().GetStyle()));
}

bool CQUORCopy::RemapInsert(const qor::CEntBlockInsert& source, qor::CEntBlockInsert& copy)
{
    // The block's name goes through the rename map: an insert of "*U3" has to find the block that
    // was stored as "*U6".
    qor::CBlock* block = qor::FindBlock(*m_destData, AskForAPrivateAnonymousName(NameOf(source.GetBlock())));
    if (!block)
        return false;
    copy.SetBlock(block);
    // Each attribute keeps its own layer, linetype and text style.
    for (std::uint32_t i = 0; i < copy.GetNoAttribs() && i < source.GetNoAttribs(); ++i)
        RemapCommon(*source.GetAttrib(i), *copy.GetAttrib(i));
    return true;
}

void CQUORCopy::RemapHatch(qor::CEntHatch& copy)
{
    bool cut = false;
    // The flag reports that the hatch was cut; the user is then told, once for each such hatch.
    copy.Redefine(m_destData, cut);
    if (cut)
        krt::MessageBox(nullptr, qor::LoadStr(qor::Str::HatchTruncated), qor::LoadStr(qor::Str::Warning), krt::mb::Ok);
}

bool CQUORCopy::RemapDimension(const qor::CEntDimension& source, qor::CEntDimension& copy)
{
    // The base style is set first and the full values are laid over it, so overrides made on this
    // one dimension survive.
    copy.SetBaseDimStyle(GetNewDimStylePtr(source.GetBaseDimStyle()));
    copy.OverrideDimStyle(RemapDimStyle(source.GetDimStyle().GetData()));
    const qor::CBlock* block = source.GetBlock();
    // Only a block that stands in a table has been copied under a name that can be looked up. For
    // any other the dimension's drawing is built anew, after the remapped style has been set.
    if (block && block->IsInserted()) {
        // A ready block of the source's table (read from a file) is looked up by its name.
        qor::CBlock* target = qor::FindBlock(*m_destData, AskForAPrivateAnonymousName(NameOf(block)));
        if (!target)
            return false;
        copy.SetBlock(target);
    } else {
        copy.Rebuild(m_destData->GetObjectFactory());
    }
    return true;
}

krt::Ref<qor::CEnt> CQUORCopy::copyAnEntity(qor::CEnt* ent)
{
    // A user type of a kind other than 0 excludes the entity, whatever its own type. This holds
    // inside blocks as well, since copyABlock goes through here too.
    if (!ent || ent->GetUserType()->GetKind() != 0 || !IsCopiedKind(ent->GetType()))
        return {};
    // The copy takes the destination's default user type and no user data.
    krt::Ref<qor::CEnt> copy = ent->Clone(m_destData->GetObjectFactory(), false);
    if (!copy)
        return {};
    // The clone still refers to the source's layer and linetype, which is put right before the
    // steps for the single kinds.
    RemapCommon(*ent, *copy);
    switch (ent->GetType()) {
    case qor::EntType::Insert:
    case qor::EntType::FixedInsert:
        // The casts are unchecked and rely on the type code to tell the class, so a new case must
        // name a type of exactly that class. Returning empty drops the finished clone.
        if (!RemapInsert(static_cast<const qor::CEntBlockInsert&>(*ent), static_cast<qor::CEntBlockInsert&>(*copy)))
            return {};
        break;
    case qor::EntType::Hatch:
        RemapHatch(static_cast<qor::CEntHatch&>(*copy));
        break;
    case qor::EntType::DimLinear:
    case qor::EntType::DimAligned:
    case qor::EntType::DimAngular3Pt:
        if (!RemapDimension(static_cast<const qor::CEntDimension&>(*ent), static_cast<qor::CEntDimension&>(*copy)))
            return {};
        break;
    // The remaining kinds need nothing beyond RemapCommon; one that holds further pointers into
    // the source's tables would need its own case.
    default:
        break;
    }
    return copy;
}
