// The main() of every test program: tests never open a real window or a
// sound device, whatever the environment they were started from says.
// Mesa draws on the calling thread and keeps no shader cache on disk: its
// worker and cache threads, still alive at exit, now and then crash
// LeakSanitizer's end-of-run scan.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
