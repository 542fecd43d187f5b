/*
 * Two parallel visitor interfaces over the drawing entities, one for visitors that may change an
 * entity and one for those that only read it. The kind is expressed by the parameter type alone,
 * so the overload is chosen at compile time and the caller must hold the concrete type. A virtual
 * call then reaches the visitor's override or the empty default.
 */
#pragma once

namespace qor {

// Declarations are enough for reference parameters, so this header pulls in no entity header; a
// visitor that uses an entity's members must include that entity's own header.
class CEntPnt;
class CEntLine;
class CEntCircle;
class CEntArc;
class CEntPolyline3D;
class CEntText;
class CEntAttdef;
class CEntInsert;
class CEntAttrib;
class CEntHatch;
class CEnt3DFace;
class CEntPolyline2D;
class CEntEllipse;
class CEntSolid;
class CEntDimensionLinear;
class CEntDimensionAligned;
class CEntDimensionAngular3Pt;
class CEntFixedInsert;
class CEntPolygon;
class CEntImage;
class CEntPntCld;
class CEntTris;

// One operation per entity kind, in type-code order: the one place where kinds are told apart. Every
// operation does nothing by default, so a visitor names only the kinds it handles.
class IEntVisitor
{
public:
    virtual ~IEntVisitor() = default;

    // A new kind needs an overload here and in the read-only interface. Overriding one overload
    // hides the others when visit is called on the derived class itself; calls through the base
    // still see them all.
    virtual void visit(CEntPnt&) {}
    virtual void visit(CEntLine&) {}
    virtual void visit(CEntCircle&) {}
    virtual void visit(CEntArc&) {}
    virtual void visit(CEntPolyline3D&) {}
    virtual void visit(CEntText&) {}
    virtual void visit(CEntAttdef&) {}
    virtual void visit(CEntInsert&) {}
    virtual void visit(CEntAttrib&) {}
    virtual void visit(CEntHatch&) {}
    virtual void visit(CEnt3DFace&) {}
    virtual void visit(CEntPolyline2D&) {}
    virtual void visit(CEntEllipse&) {}
    virtual void visit(CEntSolid&) {}
    virtual void visit(CEntDimensionLinear&) {}
    virtual void visit(CEntDimensionAligned&) {}
    virtual void visit(CEntDimensionAngular3Pt&) {}
    virtual void visit(CEntFixedInsert&) {}
    virtual void visit(CEntPolygon&) {}
    virtual void visit(CEntImage&) {}
    virtual void visit(CEntPntCld&) {}
    virtual void visit(CEntTris&) {}
};

// The same for visitors that only read.
class IConstEntVisitor
{
public:
    virtual ~IConstEntVisitor() = default;

    // The const belongs to the signature: an override that drops it declares a separate function,
    // and the empty default runs instead. Marking overrides with override lets the compiler catch
    // this.
    virtual void visit(const CEntPnt&) {}
    virtual void visit(const CEntLine&) {}
    virtual void visit(const CEntCircle&) {}
    virtual void visit(const CEntArc&) {}
    virtual void visit(const CEntPolyline3D&) {}
    virtual void visit(const CEntText&) {}
    virtual void visit(const CEntAttdef&) {}
    virtual void visit(const CEntInsert&) {}
    virtual void visit(const CEntAttrib&) {}
    virtual void visit(const CEntHatch&) {}
    virtual void visit(const CEnt3DFace&) {}
    virtual void visit(const CEntPolyline2D&) {}
    virtual void visit(const CEntEllipse&) {}
    virtual void visit(const CEntSolid&) {}
    virtual void visit(const CEntDimensionLinear&) {}
    virtual void visit(const CEntDimensionAligned&) {}
    virtual void visit(const CEntDimensionAngular3Pt&) {}
    virtual void visit(const CEntFixedInsert&) {}
    virtual void visit(const CEntPolygon&) {}
    virtual void visit(const CEntImage&) {}
    virtual void visit(const CEntPntCld&) {}
    virtual void visit(const CEntTris&) {}
};

} // namespace qor
