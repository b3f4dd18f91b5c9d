#pragma once

// Keeps the video players' GStreamer pipelines small. Left alone, each pipeline starts a decoder
// thread per core and queues about a second of decoded pictures ahead of its sink: some 35 MB for
// a 512x512 clip, paid again for every cat in the window. Our clips are local, silent and at most
// 1080 pixels a side, which one decoder thread decodes in a few milliseconds a picture, so one
// thread and one queued picture per queue keep up.
class GStreamerLimits
{
public:
    static constexpr int DecoderThreads = 1;
    static constexpr unsigned QueuedBuffers = 1;

    // Applies to every element added to a pipeline from then on, in any thread. Idempotent.
    static void apply();

    GStreamerLimits() = delete;
};
