#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

/// Every test program runs in a home folder of its own, so that no test can touch the user's.
int main(int argc, char** argv)
{
    const tarn::TTemporaryFolder home;
    setenv("HOME", home.Path().c_str(), true);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "TARN_LOG"})
        unsetenv(name);

    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
