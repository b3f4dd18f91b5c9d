/*
 * Keeps drawn frames per clip in a hash, one slot per frame, with each clip's byte total and a
 * last-use stamp taken from a shared counter. Lookups refresh the stamp, and insert evicts whole
 * clips, least recently used first, until the new frame fits.
 */
#include "LottieFrameCache.h"

LottieFrameCache::LottieFrameCache(qint64 budgetBytes)
    : m_budgetBytes(budgetBytes)
{
}

LottieFrameCache &LottieFrameCache::shared()
{
    static LottieFrameCache cache;
    return cache;
}

QImage LottieFrameCache::frame(const Clip &clip, int frame)
{
    const auto found = m_clips.find(clip);
    if (found == m_clips.end() || frame < 0 || frame >= found->images.size())
        return {};
    // A hit counts as a use, so a clip that is being shown is the last to give way.
    found->lastUse = ++m_useCounter;
    return found->images.at(frame);
}

void LottieFrameCache::insert(const Clip &clip, int frame, int frameCount, const QImage &image)
{
    const qint64 bytes = image.sizeInBytes();
    if (frame < 0 || frame >= frameCount || bytes > m_budgetBytes)
        return;
    if (m_usedBytes + bytes > m_budgetBytes)
        makeRoom(clip, bytes);
    if (m_usedBytes + bytes > m_budgetBytes)
        return;
    Frames &frames = m_clips[clip];
    if (frames.images.size() != frameCount)
        frames.images.resize(frameCount);
    // A frame already kept is not replaced, so its bytes are never counted twice.
    if (!frames.images.at(frame).isNull())
        return;
    frames.images[frame] = image;
    frames.bytes += bytes;
    frames.lastUse = ++m_useCounter;
    m_usedBytes += bytes;
}

void LottieFrameCache::makeRoom(const Clip &keep, qint64 bytes)
{
    while (m_usedBytes + bytes > m_budgetBytes) {
        auto oldest = m_clips.end();
        for (auto it = m_clips.begin(); it != m_clips.end(); ++it) {
            // The clip being filled never evicts itself. When it is the only clip left, makeRoom
            // returns and insert's second check drops the frame.
            if (!(it.key() == keep) && (oldest == m_clips.end() || it->lastUse < oldest->lastUse))
                oldest = it;
        }
        if (oldest == m_clips.end())
            return;
        m_usedBytes -= oldest->bytes;
        m_clips.erase(oldest);
    }
}
