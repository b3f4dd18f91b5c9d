#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// Frames that rlottie has already drawn, per file and picture size, so that a looping animation
// is rendered once and then only shown. Every Lottie view of the process shares one cache within
// a memory budget; when it is full, the clips used longest ago give way. Of a clip larger than the
// whole budget only the frames that fit are kept; its views draw the others each time.
class LottieFrameCache
{
public:
    // Room for about ten looping cats at the window's usual sizes.
    static constexpr qint64 DefaultBudgetBytes = 64LL * 1024 * 1024;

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

    explicit LottieFrameCache(qint64 budgetBytes = DefaultBudgetBytes);

    static LottieFrameCache &shared();

    // The drawn frame, or a null image when it is not kept.
    QImage frame(const Clip &clip, int frame);
    void insert(const Clip &clip, int frame, int frameCount, const QImage &image);

    qint64 usedBytes() const { return m_usedBytes; }

private:
    struct Frames
    {
        QList<QImage> images;
        qint64 bytes = 0;
        quint64 lastUse = 0;
    };

    void makeRoom(const Clip &keep, qint64 bytes);

    qint64 m_budgetBytes;
    qint64 m_usedBytes = 0;
    quint64 m_useCounter = 0;
    QHash<Clip, Frames> m_clips;
};
