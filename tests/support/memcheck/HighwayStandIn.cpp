// Stands in for libhwy (SIMD dispatch of libjxl, which FFmpeg links) in the memcheck runs only.
// The real library runs RDTSCP while it loads, which Valgrind refuses on processors that do not
// announce it, so no program linking FFmpeg could start there. The media tests never touch
// JPEG XL: each stand-in stops the program if it is ever called.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void unexpected(const char *name)
{
    std::fprintf(stderr, "libhwy stand-in: %s called; JPEG XL is not supported under memcheck\n", name);
    std::abort();
}
} // namespace

namespace hwy {
class ChosenTarget;

struct AlignedDeleter {
    static void DeleteAlignedArray(void *, void (*)(void *, void *), void *, void (*)(void *, unsigned long));
};

void AlignedDeleter::DeleteAlignedArray(void *, void (*)(void *, void *), void *, void (*)(void *, unsigned long))
{
    unexpected("DeleteAlignedArray");
}

ChosenTarget &GetChosenTarget()
{
    unexpected("GetChosenTarget");
}

void FreeAlignedBytes(const void *, void (*)(void *, void *), void *)
{
    unexpected("FreeAlignedBytes");
}

long SupportedTargets()
{
    unexpected("SupportedTargets");
}

void *AllocateAlignedBytes(unsigned long, void *(*)(void *, unsigned long), void *)
{
    unexpected("AllocateAlignedBytes");
}
} // namespace hwy
