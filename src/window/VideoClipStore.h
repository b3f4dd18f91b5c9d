#pragma once

#include "DecodedVideoClip.h"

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
// small pool of worker threads, and then shared by every view that shows it. Clips no view holds
// stay for a later switch within a memory budget; the ones used longest ago give way.
// Used on the main thread.
class VideoClipStore : public QObject
{
    Q_OBJECT

public:
    // Room for the four states of a cat at the window's usual sizes.
    static constexpr qint64 DefaultBudgetBytes = 64LL * 1024 * 1024;
    static constexpr int WorkerThreads = 2;

    using Done = std::function<void(std::shared_ptr<const DecodedVideoClip> clip, const QString &error)>;

    explicit VideoClipStore(qint64 budgetBytes = DefaultBudgetBytes);
    ~VideoClipStore() override;

    static VideoClipStore &shared();

    // Hands the clip at `path`, decoded for `size` pixels with corners of `radius` pixels, to
    // `done` on the main thread: at once when it is at hand, else once decoded (or failed).
    // Returns the number that cancel() takes, or 0 when `done` already ran.
    quint64 request(const QString &path, QSize size, qreal radius, Done done);
    // `done` of that request is not called; a decode nobody waits for any more stops.
    void cancel(quint64 request);

    qint64 keptBytes() const { return m_keptBytes; }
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
    struct Job {
        quint64 id = 0;
        std::shared_ptr<std::atomic_bool> cancelled;
        QHash<quint64, Done> waiters;
    };
    struct Kept {
        std::shared_ptr<const DecodedVideoClip> clip;
        quint64 lastUse = 0;
    };

    static Key keyOf(const QString &path, QSize size, qreal radius);
    std::shared_ptr<const DecodedVideoClip> find(const Key &key);
    void start(const Key &key);
    void finished(const Key &key, quint64 job, const std::shared_ptr<const DecodedVideoClip> &clip, const QString &error);
    void keep(const Key &key, const std::shared_ptr<const DecodedVideoClip> &clip);

    qint64 m_budgetBytes;
    qint64 m_keptBytes = 0;
    quint64 m_useCounter = 0;
    quint64 m_requestCounter = 0;
    quint64 m_jobCounter = 0;
    QHash<Key, Kept> m_kept;
    // Clips that views still hold after the store let them go, so that no view decodes them again.
    QHash<Key, std::weak_ptr<const DecodedVideoClip>> m_held;
    QHash<Key, Job> m_jobs;
    QThreadPool m_pool;
};
