// Every public header of the model compiles on its own and together with the others.
#include "platform/model/build/DimensionBuilder.h"
#include "platform/model/build/HatchBuilder.h"
#include "platform/model/core/CHandleGestorFoo.h"
#include "platform/model/core/CHandleObjectCollection.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/core/CoreLife.h"
#include "platform/model/core/IHandleObject.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntGroup.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntInsertStack.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntModifiers.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CEntTris.h"
#include "platform/model/entities/CHatchType.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/entities/CTris.h"
#include "platform/model/entities/IBlockQuery.h"
#include "platform/model/entities/IEntVisitor.h"
#include "platform/model/entities/PolylineTypes.h"
#include "platform/model/entities/TEntKind.h"
#include "platform/model/fonts/CFontTable.h"
#include "platform/model/fonts/ICADFont.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CColors.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/CTableImp.h"
#include "platform/model/tables/CUcs.h"
#include "platform/model/tables/ITableItem.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/model/tables/TableFunctions.h"

#include <gtest/gtest.h>

// The codes are compared with literal numbers, so inserting or reordering an enumerator fails here
// even though all the code still compiles. Code 2 also shows up as text in the notices that the
// recording listener writes for a line.
TEST(ModelHeaders, TypeCodesAreTheFixedOnes)
{
    EXPECT_EQ(qor::ToCode(qor::CEntLine::kType), 2u);
    EXPECT_EQ(qor::ToCode(qor::CEntPolyline2D::kType), 12u);
    EXPECT_EQ(qor::ToCode(qor::CEntDimensionAngular3Pt::kType), 17u);
    EXPECT_EQ(qor::ToCode(qor::CEntTris::kType), 22u);
    // The user types begin directly after the triangulation, 22 + 1 = 23. A new built-in kind
    // placed before this value would push it up, and with it whatever code is counted from it.
    EXPECT_EQ(qor::ToCode(qor::EntType::FirstUserType), 23u);
}

// A million lines must fit in 200 bytes each with their table: the common part keeps rare attributes apart.
TEST(ModelHeaders, ALineStaysSmall)
{
    // Of the 200 bytes per line, 144 go to the object and 56 remain for the table and the
    // allocation; for a million lines that is 144 MB and 56 MB. sizeof sees only the object
    // itself, not memory it points to, so moving a rare value behind a pointer helps here only
    // while few lines use it. A field added to the common base counts in every kind: an object
    // already at 144 bytes would grow to 152 with one more 8-byte pointer and fail.
    EXPECT_LE(sizeof(qor::CEntLine), 144u);
}
