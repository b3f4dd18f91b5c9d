/*
 * Keeps decoded frames per clip (path, modified time and size) in one hash under one mutex and
 * counts their bytes against a fixed budget. Each hit or insert stamps the clip with a rising
 * counter. When an insert would go over budget, whole clips with the lowest stamp are dropped, but
 * never the clip being filled. A clip's frame count is set by its first insert, and an insert
 * claiming another count drops the clip's kept frames.
 */
#include "FrameCache.h"

FrameCache::FrameCache(qint64 budgetBytes)
    : m_budgetBytes(budgetBytes)
{
}

FrameCache &FrameCache::shared()
{
    // A function-local static: built with the default budget on first call, with thread-safe
    // initialisation.
    static FrameCache cache;
    return cache;
}

FrameCache::Frame FrameCache::frame(const Clip &clip, int index)
{
    const QMutexLocker lock(&m_mutex);
    const auto found = m_clips.find(clip);
    if (found == m_clips.end() || !found->frames.contains(index))
        return {};
    // Only hits refresh the stamp, so clips being played stay clear of eviction.
    found->lastUse = ++m_useCounter;
    return found->frames.value(index);
}

void FrameCache::insert(const Clip &clip, int index, int frameCount, const Frame &frame)
{
    const qint64 bytes = frame.image.sizeInBytes();
    if (frame.image.isNull() || index < 0 || index >= frameCount || bytes > m_budgetBytes)
        return;
    const QMutexLocker lock(&m_mutex);
    // makeRoom can stop while still over budget when only the clip being filled is left; the
    // second check then drops the frame.
    if (m_usedBytes + bytes > m_budgetBytes)
        makeRoom(clip, bytes);
    if (m_usedBytes + bytes > m_budgetBytes)
        return;
    Frames &frames = m_clips[clip];
    // A new entry has count 0 and bytes 0, and frameCount is at least 1 here, so it always takes
    // this branch harmlessly.
    if (frames.count != frameCount) {
        m_usedBytes -= frames.bytes;
        frames = Frames();
        frames.count = frameCount;
    }
    // For a duplicate index, the first frame stays and its bytes are not counted twice.
    if (frames.frames.contains(index))
        return;
    frames.frames.insert(index, frame);
    frames.bytes += bytes;
    frames.lastUse = ++m_useCounter;
    m_usedBytes += bytes;
}

bool FrameCache::isComplete(const Clip &clip) const
{
    const QMutexLocker lock(&m_mutex);
    const auto found = m_clips.constFind(clip);
    // Indices are kept only in [0, count), so equal sizes mean every frame is there.
    return found != m_clips.constEnd() && found->frames.size() == found->count;
}

int FrameCache::frameCount(const Clip &clip) const
{
    const QMutexLocker lock(&m_mutex);
    const auto found = m_clips.constFind(clip);
    return found == m_clips.constEnd() ? 0 : found->count;
}

qint64 FrameCache::usedBytes() const
{
    const QMutexLocker lock(&m_mutex);
    return m_usedBytes;
}

void FrameCache::makeRoom(const Clip &keep, qint64 bytes)
{
    while (m_usedBytes + bytes > m_budgetBytes) {
        auto oldest = m_clips.end();
        for (auto it = m_clips.begin(); it != m_clips.end(); ++it) {
            // One full scan per dropped clip; the clip named by keep is never chosen.
            if (!(it.key() == keep) && (oldest == m_clips.end() || it->lastUse < oldest->lastUse))
                oldest = it;
        }
        if (oldest == m_clips.end())
            return;
        m_usedBytes -= oldest->bytes;
        m_clips.erase(oldest);
    }
}
