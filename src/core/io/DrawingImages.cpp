#include "core/io/DrawingImages.h"

#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/api/EntityCreation.h"
#include "core/io/FaultMessages.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "platform/image/CQUORImage.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntTable.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

// Names written on another system may part their folders with backslashes.
std::filesystem::path PortablePath(const krt::String& name)
{
    std::string text = name.str();
    std::replace(text.begin(), text.end(), '\\', '/');
    return std::filesystem::path(text);
}

bool IsRegularFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool IsListed(const qor::CData& data, const qor::CRasterImage* image)
{
    const qor::CDrawingManager& drawings = data.GetDrawingManager();
    for (std::uint32_t i = 0; i < drawings.GetNoDrawings(); ++i) {
        const qor::CDrawing& drawing = *drawings.GetDrawingAtPos(i);
        for (std::uint32_t j = 0; j < drawing.GetNoImages(); ++j)
            if (drawing.GetImage(j) == image)
                return true;
    }
    return false;
}

// Puts the image entity beneath everything its drawing holds; its image, which it lists among the drawing's
// own, becomes the current one. The drawing's list is drawn again in the table's order.
void PutBeneath(CQUOR& cad, qor::CDrawing& drawing, qor::CEntImage& ent)
{
    const krt::CEventBracket change(cad.GetQuorSourceEvent());
    drawing.GetEntTable().AddFirst(&ent, true);
    cad.GetQuorSourceEvent()->NotifyChangedDrawing(&drawing);
    if (IsListed(*cad.GetData(), ent.GetImage()))
        cad.GetData()->SetCurImage(ent.GetImage());
}

// The record of an inserted image: undo takes the entity, and with it its image, out of its drawing, giving
// back the current image there was while it is still listed; redo puts the entity back beneath the drawing.
// The entity keeps the image it places by then (a calibration may have made a new one).
class CInsertImageCmdExecuted final : public CEntAutoCmdExecuted
{
public:
    CInsertImageCmdExecuted(CQUOR* quor, qor::CEntImage* ent, qor::CDrawing* drawing, qor::CRasterImage* previous)
        : CEntAutoCmdExecuted(quor), m_ent(ent), m_drawing(drawing), m_previous(previous)
    {
        StopRecording();
        AddAdded(ent);
    }

protected:
    void DoCADUndo() override
    {
        CEntAutoCmdExecuted::DoCADUndo();
        qor::CData& data = *GetQUOR()->GetData();
        if (m_previous && IsListed(data, m_previous.get()))
            data.SetCurImage(m_previous.get());
    }
    void DoCADRedo() override
    {
        if (!m_ent->IsInserted())
            PutBeneath(*GetQUOR(), *m_drawing, *m_ent);
    }

private:
    krt::Ref<qor::CEntImage> m_ent;
    krt::Ref<qor::CDrawing> m_drawing;
    krt::Ref<qor::CRasterImage> m_previous;
};

// The image entities of the document's drawings that place the image now place the other one, where that one's
// own placement puts it, unclipped.
void PlaceEntities(CQUOR& cad, const qor::CRasterImage& image, CQUORImage& other)
{
    qor::CDrawingManager& drawings = cad.GetData()->GetDrawingManager();
    for (std::uint32_t i = 0; i < drawings.GetNoDrawings(); ++i) {
        qor::CEntTable::Walk walk(drawings.GetDrawingAtPos(i)->GetEntTable());
        while (qor::CEnt* ent = walk.GetNext()) {
            if (ent->GetType() != qor::EntType::Image)
                continue;
            auto& placer = static_cast<qor::CEntImage&>(*ent);
            if (placer.GetImage() != &image)
                continue;
            if (&image != &other)
                placer.SetClipBoundary({});
            placer.SetImageInfo(&other, other.GetPlacement());
        }
    }
}

} // namespace

CDrawingImageOpener::CDrawingImageOpener(std::filesystem::path drawingFolder, bool multiResolution)
    : m_folder(std::move(drawingFolder)), m_multiResolution(multiResolution)
{}

krt::Ref<qor::CRasterImage> CDrawingImageOpener::Open(const krt::String& file)
{
    const std::filesystem::path name = PortablePath(file);
    std::vector<std::filesystem::path> candidates;
    if (name.is_absolute())
        candidates.push_back(name);
    else if (!m_folder.empty())
        candidates.push_back(m_folder / name);
    if (!m_folder.empty() && name.has_filename())
        candidates.push_back(m_folder / name.filename());
    for (const std::filesystem::path& candidate : candidates) {
        if (!IsRegularFile(candidate))
            continue;
        krt::Ref<CQUORImage> image = CQUORImage::Load(candidate, m_multiResolution);
        if (!image)
            continue;
        image->SetName(file);
        return krt::Ref<qor::CRasterImage>(image.get());
    }
    return {};
}

qor::CEntImage* InsertImageFile(CQUOR& cad, qor::CDrawing& drawing, const std::filesystem::path& file,
                                krt::String& failure)
{
    pix::ImageFault fault;
    const krt::Ref<CQUORImage> image = CQUORImage::Load(file, CSystemVars::GetInstance().GetEnableImageMulti(), &fault);
    if (!image) {
        failure = qor::ImageLoadMessage(fault);
        return nullptr;
    }
    qor::CData& data = *cad.GetData();
    const krt::Ref<qor::CEntImage> ent = data.GetObjectFactory()->Create<qor::CEntImage>();
    if (!ent)
        return nullptr;
    qor::CLayer* layer = nullptr;
    qor::CLtype* ltype = nullptr;
    short colour = 0;
    qor::enumLineWidth width{};
    RetriveConstructionTableInfo(cad, layer, ltype, colour, width);
    ent->SetLayer(layer);
    ent->SetLtype(ltype);
    ent->SetColor(colour);
    ent->SetLineWidth(width);
    ent->SetImageInfo(image.get(), image->GetPlacement());
    const krt::Ref<qor::CRasterImage> previous(data.GetCurImage());
    PutBeneath(cad, drawing, *ent);
    cad.AddChange(new CInsertImageCmdExecuted(&cad, ent.get(), &drawing, previous.get()));
    return ent.get();
}

void ReplaceDrawingImage(CQUOR& cad, CQUORImage& oldImage, CQUORImage& newImage)
{
    qor::CData& data = *cad.GetData();
    const krt::Ref<CQUORImage> keepOld(&oldImage);
    const krt::CEventBracket change(cad.GetQuorSourceEvent());
    if (qor::CDrawing* drawing = data.RemoveImage(&oldImage)) {
        data.AddImage(*drawing, &newImage);
        data.SetCurImage(&newImage);
    }
    if (oldImage.IsPlacedByEntity())
        PlaceEntities(cad, oldImage, newImage);
}

void PlaceImageEntitiesLikeImage(CQUOR& cad, CQUORImage& image)
{
    if (!image.IsPlacedByEntity())
        return;
    const krt::CEventBracket change(cad.GetQuorSourceEvent());
    PlaceEntities(cad, image, image);
}
