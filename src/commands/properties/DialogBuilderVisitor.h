/*
 * Declares a one-call builder: Build visits the entity and returns a dialog that the caller then
 * owns, or null.
 */
#pragma once
#include "platform/model/entities/IEntVisitor.h"

#include <memory>

// Forward declarations keep this header light, but m_dialog's deleter needs the complete class, so
// a source file that creates a builder must also include the dialog's definition.
class CPropertySingleDialog;
class CQUOR;
class CQUORView;
namespace qor {
class CEnt;
}

// Makes the property dialog of the visited entity's kind; nothing for the kinds without one (attributes,
// point clouds, triangulations).
class DialogBuilderVisitor final : private qor::IEntVisitor
{
public:
    // Both pointers are only stored and passed on to each dialog; the builder owns neither.
    DialogBuilderVisitor(CQUOR* document, CQUORView* view) : m_document(document), m_view(view) {}
    std::unique_ptr<CPropertySingleDialog> Build(qor::CEnt& ent);

private:
    // The overloads are private like the base class, so outside code cannot use the builder as a
    // visitor and has to go through Build.
    void visit(qor::CEntPnt& ent) override;
    void visit(qor::CEntLine& ent) override;
    void visit(qor::CEntCircle& ent) override;
    void visit(qor::CEntArc& ent) override;
    void visit(qor::CEntEllipse& ent) override;
    void visit(qor::CEntPolyline3D& ent) override;
    void visit(qor::CEntPolyline2D& ent) override;
    void visit(qor::CEntPolygon& ent) override;
    void visit(qor::CEntText& ent) override;
    void visit(qor::CEntAttdef& ent) override;
    void visit(qor::CEntInsert& ent) override;
    void visit(qor::CEntFixedInsert& ent) override;
    void visit(qor::CEntImage& ent) override;
    void visit(qor::CEnt3DFace& ent) override;
    void visit(qor::CEntSolid& ent) override;
    void visit(qor::CEntHatch& ent) override;
    void visit(qor::CEntDimensionLinear& ent) override;
    void visit(qor::CEntDimensionAligned& ent) override;
    void visit(qor::CEntDimensionAngular3Pt& ent) override;

    template <class Dialog, class Ent>
    void Make(Ent& ent);

    CQUOR* m_document;
    CQUORView* m_view;
    // Holds the dialog only between the visit and the return from Build.
    std::unique_ptr<CPropertySingleDialog> m_dialog;
};
