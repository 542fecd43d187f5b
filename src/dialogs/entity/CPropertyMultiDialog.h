#pragma once

#include "core/undo/CEntAutoCmdExecuted.h"
#include "dialogs/common/CQUORDialog.h"

#include <cstdint>

class CQUOR;
class CQUOREntColorStatic;
class QLabel;
class QLineEdit;
namespace qor {
class CDrawing;
class CLayer;
class CLtype;
} // namespace qor

// "Cambia proprieta'": the drawing, colour, layer and linetype of every selected entity at once, and the
// document's global linetype scale. A property on which the entities disagree shows "Varia" and stays as it is
// on each entity unless a value is chosen; only chosen values that differ from an entity's own are written,
// each entity after entityModify. The whole change is one undo record with the replaced global scale.
class CPropertyMultiDialog final : public CQUORDialog
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10255,
        kScale = 2208,
    };

    CPropertyMultiDialog(CQUOR* document, QWidget* parent, bool recordUndo);

    void setupWindow() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void ShowChoices();
    void OnDrawingButton();
    void OnColorButton();
    void OnLayerButton();
    void OnLtypeButton();
    std::int16_t SwatchLayerColour() const;

    CQUOR* m_document;
    bool m_recordUndo;
    qor::CDrawing* m_drawing = nullptr;
    qor::CLayer* m_layer = nullptr;
    qor::CLtype* m_ltype = nullptr;
    std::int16_t m_colour = -1;
    bool m_layersDiffer = false;
    QLineEdit* m_scale = nullptr;
    CQUOREntColorStatic* m_swatch = nullptr;
};

// The undo record of the multiple-selection dialog: the entities with their mementos, and the global linetype
// scale it replaced; undo and redo swap that scale with the document's.
class CPropertyMultiCmdExecuted final : public CChangeEntitiesCmdExecuted
{
public:
    CPropertyMultiCmdExecuted(CQUOR* quor, double replacedScale);

protected:
    void DoCADUndo() override;
    void DoCADRedo() override;

private:
    void SwapScale();

    double m_scale;
};
