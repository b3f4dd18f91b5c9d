#pragma once

class ThreadedVideoSink;

// The thread on which the video players' sinks live. Qt's GStreamer renderer hands each frame
// and each start and stop to its sink's thread and waits for it there; with the sinks on the
// main thread, stopping or reloading a player from the main thread stalls for up to a second
// and can break the other player's stream.
class VideoSinkThread
{
public:
    // A new sink owned by the video thread; hand it back with dispose().
    static ThreadedVideoSink *createSink();
    // Deletes the sink on its own thread, once it is no player's sink any more.
    static void dispose(ThreadedVideoSink *sink);

    VideoSinkThread() = delete;
};
