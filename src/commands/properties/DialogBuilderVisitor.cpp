/*
 * Picks the dialog class for an entity by double dispatch. Build passes the visitor to the
 * entity's Accept, which calls back the visit overload of its concrete kind; that overload has
 * Make store the dialog in m_dialog, and Build hands it to the caller. A kind without an overload
 * here leaves m_dialog empty, so callers must expect null.
 */
#include "commands/properties/DialogBuilderVisitor.h"

#include "dialogs/entity/FaceHatchDimDialogs.h"
#include "dialogs/entity/GeometryDialogs.h"
#include "dialogs/entity/PlacedDialogs.h"
#include "dialogs/entity/PolylineDialogs.h"
#include "dialogs/entity/TextDialogs.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "view/CQUORView.h"

std::unique_ptr<CPropertySingleDialog> DialogBuilderVisitor::Build(qor::CEnt& ent)
{
    // Without the reset, a kind that has no dialog could return one left over from an earlier
    // visit.
    m_dialog.reset();
    ent.Accept(*this);
    // A member is not moved implicitly on return. The move also leaves m_dialog empty, so the
    // builder can be used again.
    return std::move(m_dialog);
}

// Ent is deduced from the visit overload, so each dialog's constructor receives the concrete
// entity type and no cast is needed. The template is defined in this source file and can be
// instantiated only here, which keeps the dialog headers out of the class's header.
template <class Dialog, class Ent>
void DialogBuilderVisitor::Make(Ent& ent)
{
    m_dialog = std::make_unique<Dialog>(m_document, &ent, m_view);
}

void DialogBuilderVisitor::visit(qor::CEntPnt& ent)
{
    Make<CPropertyPntDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEntLine& ent)
{
    Make<CPropertyLineDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEntCircle& ent)
{
    Make<CPropertyCircleDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEntArc& ent)
{
    Make<CPropertyArcDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEntEllipse& ent)
{
    Make<CPropertyEllipseDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEntPolyline3D& ent)
{
    Make<CPropertyPolyline3DDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEntPolyline2D& ent)
{
    Make<CPropertyPolyline2DDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEntPolygon& ent)
{
    Make<CPropertyPolygonDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEntText& ent)
{
    Make<CPropertyTextDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEntAttdef& ent)
{
    Make<CPropertyAttdefDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEntInsert& ent)
{
    Make<CPropertyInsertDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEntFixedInsert& ent)
{
    Make<CPropertyFixedInsertDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEntImage& ent)
{
    Make<CPropertyImageDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEnt3DFace& ent)
{
    Make<CProperty3DFaceDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEntSolid& ent)
{
    Make<CPropertySolidDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEntHatch& ent)
{
    Make<CPropertyHatchDialog>(ent);
}
// The three dimension kinds share one dialog class, yet each needs its own overload because
// dispatch goes by concrete type.
void DialogBuilderVisitor::visit(qor::CEntDimensionLinear& ent)
{
    Make<CPropertyDimensionDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEntDimensionAligned& ent)
{
    Make<CPropertyDimensionDialog>(ent);
}
void DialogBuilderVisitor::visit(qor::CEntDimensionAngular3Pt& ent)
{
    Make<CPropertyDimensionDialog>(ent);
}
