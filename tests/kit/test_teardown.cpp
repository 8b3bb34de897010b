// Programs that drive the kit themselves (benchmarks, fuzz targets) stop it
// from exit handlers, which run among the destructors of statics in the
// reverse order of their making. Whatever that order, stopping at exit ends
// the process cleanly; so does stopping twice, or never.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/kit_internal.h"

namespace {

void Start() {
  setenv("VELKYRA_VIDEO", "null", 1);
  setenv("VELKYRA_AUDIO", "null", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!LunaStartForTests()) std::_Exit(3);
}

TEST(KitTeardown, StoppingFromExitHandlersIsSafeInAnyOrder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* what;
    void (*run)();
  } cases[] = {
      // The stop and the start after the handler make statics the handler
      // outlives.
      {"restarted after the handler",
       [] {
         Start();
         atexit(LunaShutdownForTests);
         LunaShutdownForTests();
         Start();
         exit(0);
       }},
      {"handler before the first start",
       [] {
         atexit(LunaShutdownForTests);
         Start();
         exit(0);
       }},
      {"two handlers, stopped before",
       [] {
         Start();
         atexit(LunaShutdownForTests);
         atexit(LunaShutdownForTests);
         LunaShutdownForTests();
         exit(0);
       }},
      {"never stopped",
       [] {
         Start();
         exit(0);
       }},
  };
  for (const auto& c : cases) EXPECT_EXIT(c.run(), ::testing::ExitedWithCode(0), "") << c.what;
}

}  // namespace
