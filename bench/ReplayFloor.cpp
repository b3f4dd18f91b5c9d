// The least a cat can cost on X11: a window that shows frames decoded beforehand, one XShmPutImage
// per frame at the clip's rate, and nothing else (no toolkit, no scene, no decoding while it plays).
//
// Usage: bench_replay_floor FRAMES WIDTH HEIGHT FPS
//   FRAMES: the pictures one after the other as raw 32-bit BGRx, WIDTH x HEIGHT each (ffmpeg's
//   `-f rawvideo -pix_fmt bgra`). Opens a WIDTH x HEIGHT window at (0, 0) and loops them until
//   SIGTERM.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {
volatile std::sig_atomic_t stopped = 0;

void stop(int)
{
    stopped = 1;
}

struct Frames {
    std::vector<XImage *> images;
    XShmSegmentInfo segment{};
};

// Every frame in one shared segment that the X server reads from directly.
bool loadFrames(Display *display, const char *path, int width, int height, Frames &frames)
{
    std::FILE *file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::fseek(file, 0, SEEK_END);
    const long bytes = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    const long frameBytes = long(width) * height * 4;
    const long count = bytes / frameBytes;
    if (count < 1) {
        std::fclose(file);
        return false;
    }
    frames.segment.shmid = shmget(IPC_PRIVATE, size_t(count * frameBytes), IPC_CREAT | 0600);
    frames.segment.shmaddr = static_cast<char *>(shmat(frames.segment.shmid, nullptr, 0));
    frames.segment.readOnly = True;
    const bool read = std::fread(frames.segment.shmaddr, size_t(frameBytes), size_t(count), file) == size_t(count);
    std::fclose(file);
    if (!read || !XShmAttach(display, &frames.segment))
        return false;
    XSync(display, False);
    // Gone once both sides let go, also when this program is killed.
    shmctl(frames.segment.shmid, IPC_RMID, nullptr);
    Visual *visual = DefaultVisual(display, DefaultScreen(display));
    for (long i = 0; i < count; ++i) {
        XImage *image = XShmCreateImage(display, visual, 24, ZPixmap, frames.segment.shmaddr + i * frameBytes,
                                        &frames.segment, unsigned(width), unsigned(height));
        frames.images.push_back(image);
    }
    return true;
}

// Maps the window and waits until it is on screen. A window manager still starting may drop the
// request; a floor whose window never shows would put its frames nowhere, at no cost to the server.
bool showWindow(Display *display, Window window)
{
    XSelectInput(display, window, StructureNotifyMask);
    for (int attempt = 0; attempt < 20; ++attempt) {
        XMapWindow(display, window);
        XFlush(display);
        timespec wait{0, 50 * 1000 * 1000};
        for (int poll = 0; poll < 10; ++poll) {
            XEvent event;
            if (XCheckTypedWindowEvent(display, window, MapNotify, &event)) {
                XSelectInput(display, window, NoEventMask);
                return true;
            }
            nanosleep(&wait, nullptr);
        }
    }
    return false;
}

void addNanoseconds(timespec &time, long nanoseconds)
{
    time.tv_nsec += nanoseconds;
    while (time.tv_nsec >= 1000000000L) {
        time.tv_nsec -= 1000000000L;
        ++time.tv_sec;
    }
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s FRAMES WIDTH HEIGHT FPS\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    const double fps = std::atof(argv[4]);
    Display *display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display) || width < 1 || height < 1 || fps <= 0)
        return 1;
    Frames frames;
    if (!loadFrames(display, argv[1], width, height, frames)) {
        std::fprintf(stderr, "cannot load the frames of %s\n", argv[1]);
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, unsigned(width),
                                              unsigned(height), 0, 0, BlackPixel(display, screen));
    if (!showWindow(display, window)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    const GC gc = XCreateGC(display, window, 0, nullptr);
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    const long frameNanoseconds = long(1e9 / fps);
    timespec due{};
    clock_gettime(CLOCK_MONOTONIC, &due);
    for (std::size_t index = 0; !stopped; index = (index + 1) % frames.images.size()) {
        XShmPutImage(display, window, gc, frames.images[index], 0, 0, 0, 0, unsigned(width), unsigned(height), False);
        XFlush(display);
        addNanoseconds(due, frameNanoseconds);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR && !stopped) {
        }
    }
    XShmDetach(display, &frames.segment);
    XCloseDisplay(display);
    shmdt(frames.segment.shmaddr);
    return 0;
}
