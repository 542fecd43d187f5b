// The main of every test executable: each process gets private settings and temporary folders,
// so tests never read or write the user's configuration and may run in parallel.
#include "support/PrivateRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    const qor::test::PrivateRoot root;
    // A software OpenGL rasteriser draws on the calling thread. Its workers, a dozen or more, would otherwise
    // exit as the process ends, just while the leak checker stops every thread to scan them, and the checker
    // can die of it.
    setenv("LP_NUM_THREADS", "0", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
