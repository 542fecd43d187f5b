// The main of every test executable: each process gets private settings and temporary folders,
// so tests never read or write the user's configuration and may run in parallel.
#include "support/PrivateRoot.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const qor::test::PrivateRoot root;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
