/*
 * Implements FileModesBind with raw capget and capset calls on the calling thread. The constructor
 * saves the effective capability set and clears the override bits; the destructor writes the saved
 * set back. A failing call aborts the process, so a test never runs with half-changed
 * capabilities.
 */
#include "FileModesBind.h"

#include <cstdlib>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// All three capability numbers are below 32, so the mask fits in the first data word.
constexpr std::uint32_t Overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// The calling thread's capabilities (the raw calls: libcap is not needed for three bits).
struct Capabilities {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

Capabilities current()
{
    Capabilities capabilities;
    if (::syscall(SYS_capget, &capabilities.header, capabilities.data) != 0)
        std::abort();
    return capabilities;
}

void setEffective(std::uint32_t effective)
{
    Capabilities capabilities = current();
    // Only the first effective word changes; permitted stays intact, which lets the destructor
    // raise the saved bits again.
    capabilities.data[0].effective = effective;
    if (::syscall(SYS_capset, &capabilities.header, capabilities.data) != 0)
        std::abort();
}
} // namespace

FileModesBind::FileModesBind()
    : m_savedEffective(current().data[0].effective)
{
    setEffective(m_savedEffective & ~Overrides);
}

FileModesBind::~FileModesBind()
{
    setEffective(m_savedEffective);
}
