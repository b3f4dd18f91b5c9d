// Tests run without a display unless the caller chose a platform (Xvfb runs pick "xcb").
#include <cstdlib>

namespace {
__attribute__((constructor(102))) void runHeadless()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
}
} // namespace
