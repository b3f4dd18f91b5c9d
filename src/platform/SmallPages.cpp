/*
 * A mutex-guarded count of live holders: the first records whether huge pages were already refused
 * and refuses them, and the last restores that recorded state.
 */
#include "SmallPages.h"

#include <sys/prctl.h>

#include <mutex>

namespace {
std::mutex holdersMutex;
int holders = 0;
bool refusedBefore = false;
} // namespace

SmallPages::SmallPages()
{
    const std::lock_guard lock(holdersMutex);
    if (holders++ > 0)
        return;
    refusedBefore = prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0) == 1;
    prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
}

SmallPages::~SmallPages()
{
    const std::lock_guard lock(holdersMutex);
    if (--holders == 0)
        prctl(PR_SET_THP_DISABLE, refusedBefore ? 1 : 0, 0, 0, 0);
}
