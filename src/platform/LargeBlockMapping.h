#pragma once

// glibc maps a large block on its own, and gives it back the moment it is freed, only from a size
// that it raises to the largest such block freed so far. Once the program has freed one decoded
// picture (a cat's clip, a video's first frame), the next ones come out of the threads' heaps,
// which keep them and the free space between them, and a video import's peak stands on all of it.
// Held at glibc's starting size, every picture is a mapping of its own; the cat's replayed frames
// allocate none, so playing costs no more.
class LargeBlockMapping
{
public:
    // Before the application object, so that every large block of the program follows it.
    static void apply();

    LargeBlockMapping() = delete;
};
