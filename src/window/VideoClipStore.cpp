/*
 * Shares decoded clips among requests, keyed by file path, modification time, file size, picture
 * size and radius in quarter pixels. A request is answered from a clip a view still holds, then
 * from a complete entry in the frame cache, else it joins or starts a job on the thread pool.
 * Results come back to the main thread through queued calls and are checked against the job's id,
 * so the late results of a cancelled job are dropped. Finished clips are held weakly and their
 * pictures go into the cache.
 */
#include "VideoClipStore.h"

#include "VideoClipDecoder.h"

#include <QFileInfo>

#include <cmath>

VideoClipStore::VideoClipStore(FrameCache &cache)
    : m_cache(cache)
{
    m_pool.setMaxThreadCount(WorkerThreads);
}

VideoClipStore::~VideoClipStore()
{
    // Running workers stop at their next frame; waitForDone keeps them from outliving the store.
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
    // The radius is kept in quarter pixels: 2.3 becomes 9, so radii that round alike share a clip.
    // A rewritten file changes its time or size, and so its key.
    return {file.absoluteFilePath(), file.lastModified(), file.size(), size, int(std::lround(radius * 4))};
}

FrameCache::Clip VideoClipStore::cacheClipOf(const Key &key)
{
    // The cache knows clips by file and size: pictures with other corners are another clip.
    return {QStringLiteral("%1#corners=%2").arg(key.path).arg(key.radius), key.modified, key.size};
}

quint64 VideoClipStore::request(const QString &path, QSize size, qreal radius, Done done, FirstPicture firstPicture)
{
    const Key key = keyOf(path, size, radius);
    if (const std::shared_ptr<const DecodedVideoClip> clip = find(key)) {
        // Runs before request returns, so 0 tells the caller there is nothing to cancel.
        done(clip, QString());
        return 0;
    }
    // Counting from 1 means 0 never names a waiting request.
    const quint64 id = ++m_requestCounter;
    // A second request of a clip already being decoded joins that job.
    if (!m_jobs.contains(key))
        start(key);
    // Added after start: the job's results arrive only through queued calls, so none can run
    // before this waiter is in place.
    m_jobs[key].waiters.insert(id, Waiter{std::move(done), std::move(firstPicture)});
    return id;
}

void VideoClipStore::cancel(quint64 request)
{
    for (auto job = m_jobs.begin(); job != m_jobs.end(); ++job) {
        // An id with no waiter, such as 0 or a finished request, matches nothing and does nothing.
        if (job->waiters.remove(request) && job->waiters.isEmpty()) {
            // The worker stops at its next frame; a later request of the clip starts anew.
            job->cancelled->store(true);
            // With the job gone, its worker's queued results find no job and are dropped.
            m_jobs.erase(job);
            return;
        }
    }
}

std::shared_ptr<const DecodedVideoClip> VideoClipStore::find(const Key &key)
{
    if (std::shared_ptr<const DecodedVideoClip> held = m_held.value(key).lock())
        return held;
    const FrameCache::Clip cached = cacheClipOf(key);
    // Only a clip whose every frame is in the cache is rebuilt from it.
    if (!m_cache.isComplete(cached))
        return nullptr;
    auto clip = std::make_shared<DecodedVideoClip>();
    qint64 startMs = 0;
    for (int index = 0; index < m_cache.frameCount(cached); ++index) {
        const FrameCache::Frame frame = m_cache.frame(cached, index);
        // Given way meanwhile: decoded again.
        if (frame.image.isNull())
            return nullptr;
        clip->frames.append(frame.image);
        clip->startsMs.append(startMs);
        clip->bytes += frame.image.sizeInBytes();
        // Starts add up the cached durations: 40, 40, 40 give starts 0, 40, 80 and a loop of 120.
        startMs += frame.durationMs;
    }
    clip->loopMs = std::max<qint64>(startMs, 1);
    m_held.insert(key, clip);
    return clip;
}

void VideoClipStore::start(const Key &key)
{
    // Shared with the worker, so the flag lives on after cancel erases the job.
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    // A new id for each job, so results of a cancelled job are told apart from those of a later
    // job for the same key.
    const quint64 id = ++m_jobCounter;
    m_jobs.insert(key, Job{id, cancelled, {}});
    m_pool.start([this, key, id, cancelled] {
        const VideoClipDecoder::Result result = VideoClipDecoder::decode(
            key.path, key.size, key.radius / 4.0, *cancelled, VideoClipDecoder::DefaultBudgetBytes,
            [this, key, id](const QImage &picture) {
                // Called on the worker thread; the picture reaches the main thread through a
                // queued call.
                QMetaObject::invokeMethod(this, [this, key, id, picture] { firstPictureMade(key, id, picture); },
                                          Qt::QueuedConnection);
            });
        QMetaObject::invokeMethod(this, [this, key, id, result] { finished(key, id, result.clip, result.error); },
                                  Qt::QueuedConnection);
    });
}

void VideoClipStore::firstPictureMade(const Key &key, quint64 id, const QImage &picture)
{
    const auto found = m_jobs.constFind(key);
    if (found == m_jobs.constEnd() || found->id != id)
        return;
    // A clip of one frame starting at 0, handed to each waiter's firstPicture.
    auto clip = std::make_shared<DecodedVideoClip>();
    clip->frames.append(picture);
    clip->startsMs.append(0);
    clip->bytes = picture.sizeInBytes();
    // A waiter may cancel its own or another request from its callback: each is looked up anew.
    for (const quint64 request : found->waiters.keys()) {
        const auto job = m_jobs.constFind(key);
        if (job == m_jobs.constEnd() || job->id != id || !job->waiters.contains(request))
            return;
        const FirstPicture firstPicture = job->waiters.value(request).firstPicture;
        if (firstPicture)
            firstPicture(clip);
    }
}

void VideoClipStore::finished(const Key &key, quint64 id, const std::shared_ptr<const DecodedVideoClip> &clip,
                              const QString &error)
{
    const auto found = m_jobs.find(key);
    if (found == m_jobs.end() || found->id != id)
        return;
    // Copied and erased before any callback, so a callback may request or cancel freely; the clip
    // is kept first, so a request made inside done finds it at once.
    const Job job = *found;
    m_jobs.erase(found);
    if (clip)
        keep(key, clip);
    for (const Waiter &waiter : job.waiters)
        waiter.done(clip, clip ? QString() : error);
}

void VideoClipStore::keep(const Key &key, const std::shared_ptr<const DecodedVideoClip> &clip)
{
    for (auto held = m_held.begin(); held != m_held.end();)
        held = held->expired() ? m_held.erase(held) : std::next(held);
    m_held.insert(key, clip);
    // The pictures are shared with the cache, not copied.
    const FrameCache::Clip cached = cacheClipOf(key);
    const qsizetype count = clip->frames.size();
    for (qsizetype index = 0; index < count; ++index) {
        // Each frame lasts until the next one starts, and the last until the loop ends: starts 0
        // and 80 with a loop of 200 give 80 and 120.
        const qint64 endMs = index + 1 < count ? clip->startsMs.at(index + 1) : clip->loopMs;
        m_cache.insert(cached, int(index), int(count), {clip->frames.at(index), int(endMs - clip->startsMs.at(index))});
    }
}
