#pragma once

// Chooses the Qt Multimedia backend. Qt reads the choice when the first media object is made,
// so this must run before that; the application's main and every video player call it.
class MediaBackend
{
public:
    // GStreamer, unless the user set QT_MEDIA_BACKEND: the FFmpeg backend of Qt 6.4 does not loop.
    static void preferGStreamer();
};
