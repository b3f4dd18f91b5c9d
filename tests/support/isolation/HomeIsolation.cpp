// Linked into every test, benchmark and tool that writes files: before any static object or Qt
// object exists, HOME, every XDG folder and TMPDIR point into a fresh temporary folder, removed
// at exit. However the program is started (CTest, a shell, an IDE), the user's own files stay
// out of reach.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace {
std::string &isolationRoot()
{
    static std::string root;
    return root;
}

[[noreturn]] void refuse(const char *what, const std::string &path)
{
    std::fprintf(stderr, "❌ Cannot isolate from the home folder: %s %s: %s\n", what, path.c_str(),
                 std::strerror(errno));
    std::_Exit(EXIT_FAILURE);
}

void makeFolder(const std::string &path, mode_t mode)
{
    if (::mkdir(path.c_str(), mode) != 0)
        refuse("mkdir", path);
}

void removeRoot()
{
    std::error_code ignored;
    // remove_all does not follow symbolic links, so a link planted by a test reaches nothing outside.
    std::filesystem::remove_all(isolationRoot(), ignored);
}

__attribute__((constructor(101))) void isolateFromHome()
{
    const char *parent = std::getenv("TMPDIR");
    std::string pattern = std::string(parent && *parent ? parent : "/tmp") + "/purrview-isolated.XXXXXX";
    if (!::mkdtemp(pattern.data()))
        refuse("mkdtemp", pattern);
    isolationRoot() = pattern;

    const struct
    {
        const char *variable;
        const char *folder;
    } folders[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"},
        {"XDG_STATE_HOME", "state"},
        {"XDG_RUNTIME_DIR", "runtime"},
        {"TMPDIR", "tmp"},
    };
    for (const auto &entry : folders) {
        const std::string path = pattern + "/" + entry.folder;
        makeFolder(path, 0700);
        ::setenv(entry.variable, path.c_str(), 1);
    }
    std::atexit(removeRoot);
}
} // namespace
