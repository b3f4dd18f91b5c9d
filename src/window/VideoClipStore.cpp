#include "VideoClipStore.h"

#include "VideoClipDecoder.h"

#include <QFileInfo>

#include <cmath>

VideoClipStore::VideoClipStore(qint64 budgetBytes)
    : m_budgetBytes(budgetBytes)
{
    m_pool.setMaxThreadCount(WorkerThreads);
}

VideoClipStore::~VideoClipStore()
{
    for (Job &job : m_jobs)
        job.cancelled->store(true);
    m_pool.waitForDone();
}

VideoClipStore &VideoClipStore::shared()
{
    static VideoClipStore store;
    return store;
}

VideoClipStore::Key VideoClipStore::keyOf(const QString &path, QSize size, qreal radius)
{
    const QFileInfo file(path);
    return {file.absoluteFilePath(), file.lastModified(), file.size(), size, int(std::lround(radius * 4))};
}

quint64 VideoClipStore::request(const QString &path, QSize size, qreal radius, Done done)
{
    const Key key = keyOf(path, size, radius);
    if (const std::shared_ptr<const DecodedVideoClip> clip = find(key)) {
        done(clip, QString());
        return 0;
    }
    const quint64 id = ++m_requestCounter;
    if (!m_jobs.contains(key))
        start(key);
    m_jobs[key].waiters.insert(id, std::move(done));
    return id;
}

void VideoClipStore::cancel(quint64 request)
{
    for (auto job = m_jobs.begin(); job != m_jobs.end(); ++job) {
        if (job->waiters.remove(request) && job->waiters.isEmpty()) {
            // The worker stops at its next frame; a later request of the clip starts anew.
            job->cancelled->store(true);
            m_jobs.erase(job);
            return;
        }
    }
}

std::shared_ptr<const DecodedVideoClip> VideoClipStore::find(const Key &key)
{
    const auto kept = m_kept.find(key);
    if (kept != m_kept.end()) {
        kept->lastUse = ++m_useCounter;
        return kept->clip;
    }
    std::shared_ptr<const DecodedVideoClip> held = m_held.value(key).lock();
    if (held)
        keep(key, held);
    return held;
}

void VideoClipStore::start(const Key &key)
{
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    const quint64 id = ++m_jobCounter;
    m_jobs.insert(key, Job{id, cancelled, {}});
    m_pool.start([this, key, id, cancelled] {
        const VideoClipDecoder::Result result =
            VideoClipDecoder::decode(key.path, key.size, key.radius / 4.0, *cancelled);
        QMetaObject::invokeMethod(this, [this, key, id, result] { finished(key, id, result.clip, result.error); },
                                  Qt::QueuedConnection);
    });
}

void VideoClipStore::finished(const Key &key, quint64 id, const std::shared_ptr<const DecodedVideoClip> &clip,
                              const QString &error)
{
    const auto found = m_jobs.find(key);
    if (found == m_jobs.end() || found->id != id)
        return;
    const Job job = *found;
    m_jobs.erase(found);
    if (clip)
        keep(key, clip);
    for (const Done &done : job.waiters)
        done(clip, clip ? QString() : error);
}

void VideoClipStore::keep(const Key &key, const std::shared_ptr<const DecodedVideoClip> &clip)
{
    m_held.insert(key, clip);
    for (auto held = m_held.begin(); held != m_held.end();)
        held = held->expired() ? m_held.erase(held) : std::next(held);
    if (clip->bytes > m_budgetBytes || m_kept.contains(key))
        return;
    while (m_keptBytes + clip->bytes > m_budgetBytes && !m_kept.isEmpty()) {
        auto oldest = m_kept.begin();
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        m_keptBytes -= oldest->clip->bytes;
        m_kept.erase(oldest);
    }
    m_kept.insert(key, Kept{clip, ++m_useCounter});
    m_keptBytes += clip->bytes;
}
