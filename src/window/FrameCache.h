#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>

// Decoded frames of the cats' clips (Lottie, GIF, video), per file and shown picture size, so
// that a looping clip is decoded once and then only shown. Every view of the process shares one
// cache within one memory budget; when it is full, the clips used longest ago give way. Of a clip
// larger than the whole budget only the frames that fit are kept; its player decodes the others
// each time. A clip's frame count is what its file claims, so only the frames kept take room,
// never one slot per frame. Safe to use from decoding threads.
class FrameCache
{
public:
    // Room for the four states of a few cats at the window's usual sizes.
    static constexpr qint64 DefaultBudgetBytes = 128LL * 1024 * 1024;

    struct Clip
    {
        QString path;
        QDateTime modified;
        QSize size;

        friend bool operator==(const Clip &a, const Clip &b)
        {
            return a.path == b.path && a.modified == b.modified && a.size == b.size;
        }
        friend size_t qHash(const Clip &clip, size_t seed = 0)
        {
            return qHashMulti(seed, clip.path, clip.size.width(), clip.size.height());
        }
    };

    struct Frame
    {
        QImage image;
        // How long the frame stays on screen; 0 when the player times its frames itself.
        int durationMs = 0;
    };

    explicit FrameCache(qint64 budgetBytes = DefaultBudgetBytes);

    static FrameCache &shared();

    // The kept frame, with a null image when it is not kept.
    Frame frame(const Clip &clip, int index);
    void insert(const Clip &clip, int index, int frameCount, const Frame &frame);
    // Whether every frame of the clip is kept, so that it can be played without decoding.
    bool isComplete(const Clip &clip) const;
    // The clip's frame count as inserted, 0 when none of its frames is kept.
    int frameCount(const Clip &clip) const;

    qint64 usedBytes() const;
    qint64 budgetBytes() const { return m_budgetBytes; }

private:
    struct Frames
    {
        QHash<int, Frame> frames;
        int count = 0;
        qint64 bytes = 0;
        quint64 lastUse = 0;
    };

    void makeRoom(const Clip &keep, qint64 bytes);

    const qint64 m_budgetBytes;
    mutable QMutex m_mutex;
    qint64 m_usedBytes = 0;
    quint64 m_useCounter = 0;
    QHash<Clip, Frames> m_clips;
};
