#pragma once

#include "DecodedVideoClip.h"
#include "FrameCache.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

// The decoded cat clips of the process, per file and picture shape: each is decoded once, on a
// small pool of worker threads, and then shared by every view that shows it. Decoded clips go into
// the frame cache of all the cats' formats, so that one no view holds stays for a later switch
// within the cache's budget. Used on the main thread.
class VideoClipStore : public QObject
{
    Q_OBJECT

public:
    static constexpr int WorkerThreads = 2;

    using Done = std::function<void(std::shared_ptr<const DecodedVideoClip> clip, const QString &error)>;
    // A clip of the first picture alone, while the rest is still being decoded.
    using FirstPicture = std::function<void(std::shared_ptr<const DecodedVideoClip> clip)>;

    explicit VideoClipStore(FrameCache &cache = FrameCache::shared());
    ~VideoClipStore() override;

    static VideoClipStore &shared();

    // Hands the clip at `path`, decoded for `size` pixels with corners of `radius` pixels, to
    // `done` on the main thread: at once when it is at hand, else once decoded (or failed), and
    // then also its first picture to `firstPicture` as soon as that is made.
    // Returns the number that cancel() takes, or 0 when `done` already ran.
    quint64 request(const QString &path, QSize size, qreal radius, Done done, FirstPicture firstPicture = {});
    // Neither callback of that request is called; a decode nobody waits for any more stops.
    void cancel(quint64 request);

    int decodesUnderWay() const { return int(m_jobs.size()); }

private:
    struct Key {
        QString path;
        QDateTime modified;
        qint64 fileSize = 0;
        QSize size;
        int radius = 0;

        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.path, key.fileSize, key.size.width(), key.size.height(), key.radius);
        }
    };
    struct Waiter {
        Done done;
        FirstPicture firstPicture;
    };
    struct Job {
        quint64 id = 0;
        std::shared_ptr<std::atomic_bool> cancelled;
        QHash<quint64, Waiter> waiters;
    };
    static Key keyOf(const QString &path, QSize size, qreal radius);
    static FrameCache::Clip cacheClipOf(const Key &key);
    std::shared_ptr<const DecodedVideoClip> find(const Key &key);
    void start(const Key &key);
    void firstPictureMade(const Key &key, quint64 job, const QImage &picture);
    void finished(const Key &key, quint64 job, const std::shared_ptr<const DecodedVideoClip> &clip, const QString &error);
    void keep(const Key &key, const std::shared_ptr<const DecodedVideoClip> &clip);

    FrameCache &m_cache;
    quint64 m_requestCounter = 0;
    quint64 m_jobCounter = 0;
    // Clips that views still hold, also after the cache let them go: no view decodes them again.
    QHash<Key, std::weak_ptr<const DecodedVideoClip>> m_held;
    QHash<Key, Job> m_jobs;
    QThreadPool m_pool;
};
