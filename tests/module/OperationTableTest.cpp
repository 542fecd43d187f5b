/*
 * Starts operations by command number and checks the class that becomes active and the number it
 * reports, then stops each one so that the next row starts from the default operation.
 */
#include "commands/create/COperationHatchCreate.h"
#include "commands/create/COperationLine.h"
#include "commands/create/COperationPoint.h"
#include "commands/modify/COperationCopy.h"
#include "commands/modify/COperationErase.h"
#include "core/ControllerFixture.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using OperationTable = Document;

TEST_F(OperationTable, CommandNumbersRunTheirClasses)
{
    struct Row
    {
        long number;
        const std::type_info& type;
    };
    for (const Row& row :
         {Row{1, typeid(COperationPoint)}, Row{2, typeid(COperationLine)}, Row{35, typeid(COperationErase)},
          Row{36, typeid(COperationCopy)}, Row{37, typeid(COperationMove)}, Row{46, typeid(COperationHatchCreate)}}) {
        quor->execute(row.number);
        IOperation* op = quor->GetActiveOperation();
        // A null pointer must end the test here, since typeid on a dereferenced null throws.
        ASSERT_TRUE(op) << row.number;
        // Gives the dynamic class, not the interface.
        EXPECT_EQ(typeid(*op), row.type) << row.number;
        EXPECT_EQ(op->GetNoOperation(), row.number);
        quor->stopExecute();
        EXPECT_TRUE(quor->isCurOpDefault()) << row.number;
    }
}

} // namespace
