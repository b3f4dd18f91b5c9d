#include "LargeBlockMapping.h"

#include <malloc.h>

namespace {
// glibc's own starting value.
constexpr int kOwnMappingFrom = 128 * 1024;
} // namespace

void LargeBlockMapping::apply()
{
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
}
