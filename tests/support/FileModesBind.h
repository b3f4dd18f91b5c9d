#pragma once

#include <cstdint>

// While it lives, file modes bind the calling thread even when the tests run as root (as CI does):
// it takes the capabilities that override them (reading, writing and searching any file, changing
// any file's mode) out of the thread's effective set, and gives them back at the end. Test files
// are the test's own, so it may still change their modes.
class FileModesBind
{
public:
    FileModesBind();
    ~FileModesBind();

    FileModesBind(const FileModesBind &) = delete;
    FileModesBind &operator=(const FileModesBind &) = delete;

private:
    std::uint32_t m_savedEffective = 0;
};
