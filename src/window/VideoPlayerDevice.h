#pragma once

#include <QUrl>

// What VideoSwitchController drives: two looping, muted players numbered 0 and 1.
// Reports of a load come back tagged with the load id given here.
class VideoPlayerDevice
{
public:
    virtual ~VideoPlayerDevice() = default;

    // Forget every earlier load of the player, give it the clip, loop it and start playing.
    // Reports later "first frame shown" or "failed" for loadId.
    virtual void load(int player, const QUrl &url, quint64 loadId) = 0;
    // Pause the player and remove its clip; its earlier loads report nothing more.
    virtual void empty(int player) = 0;
    // Play the player's clip again if it was paused.
    virtual void resume(int player) = 0;
    // The player that is shown changed.
    virtual void activePlayerChanged(int player) = 0;
};
