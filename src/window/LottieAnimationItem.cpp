#include "LottieAnimationItem.h"

#include "FrameCache.h"
#include "platform/Console.h"
#include "platform/MainThreadPost.h"
#include "skins/LottieDocument.h"

#include <QFileInfo>
#include <QThreadPool>

#include <rlottie.h>

#include <atomic>
#include <cmath>
#include <optional>

struct LottieAnimationItem::Loaded
{
    std::shared_ptr<rlottie::Animation> animation;
    QDateTime modified;
    // Why a readable animation is not played: it asks more than the player gives.
    std::optional<QString> refusal;
};

namespace {
std::atomic<std::chrono::milliseconds::rep> g_renderBudgetMs{LottieAnimationItem::DefaultRenderBudget.count()};

std::shared_ptr<rlottie::Animation> playable(std::shared_ptr<rlottie::Animation> animation)
{
    if (animation && (animation->totalFrame() == 0 || !(animation->frameRate() > 0)))
        return nullptr;
    return animation;
}
} // namespace

LottieAnimationItem::LottieAnimationItem(QQuickItem *parent)
    : CatPictureItem(Scaling::Fill, parent)
{
}

LottieAnimationItem::~LottieAnimationItem()
{
    VideoFramePacer::shared().remove(this);
}

void LottieAnimationItem::setRenderBudget(std::chrono::milliseconds budget)
{
    g_renderBudgetMs = budget.count();
}

void LottieAnimationItem::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    load();
    Q_EMIT sourceChanged();
}

void LottieAnimationItem::load()
{
    const quint64 ticket = ++m_ticket;
    // The picture shown stays until the new file's first frame is drawn, so a switch never flashes.
    setAnimation(nullptr);
    if (!m_source.isLocalFile()) {
        clear();
        setLoading(false);
        return;
    }
    setLoading(true);
    const QString path = m_source.toLocalFile();
    QThreadPool::globalInstance()->start([post = MainThreadPost(this), this, ticket, path] {
        // Read and checked as the skin import does: a skin folder's file is no more trusted than
        // the one the user chose, and an image path must not lead rlottie out of the folder.
        const LottieDocument document = LottieDocument::read(path);
        auto result = std::make_shared<Loaded>();
        result->refusal = document.status() == LottieDocument::Status::Parsed ? document.boundsRefusal()
                                                                               : std::nullopt;
        result->animation = playable(document.load());
        result->modified = QFileInfo(path).lastModified();
        post([this, ticket, result] { loaded(ticket, result); });
    });
}

void LottieAnimationItem::loaded(quint64 ticket, const std::shared_ptr<Loaded> &result)
{
    if (ticket != m_ticket)
        return;
    m_modified = result->modified;
    setLoading(false);
    if (result->refusal)
        Console::printLine(QStringLiteral("⚠️ Cannot play Lottie animation %1: %2")
                               .arg(QFileInfo(m_source.toLocalFile()).fileName(), *result->refusal));
    if (!result->animation)
        clear();
    setAnimation(result->animation);
}

void LottieAnimationItem::setAnimation(std::shared_ptr<rlottie::Animation> animation)
{
    const bool wasLoaded = isLoaded();
    m_animation = std::move(animation);
    m_renderer.reset();
    m_drawing = false;
    m_held = false;
    m_slowFrames = 0;
    if (m_animation) {
        const quint64 ticket = m_ticket;
        m_renderer = std::make_unique<LottieFrameRenderer>(
            m_animation, [post = MainThreadPost(this), this, ticket](const LottieFrameRenderer::Picture &picture) {
                post([this, ticket, picture] { drawn(ticket, picture); });
            });
    }
    m_frame = -1;
    m_originMs = VideoFramePacer::shared().alignedNow();
    if (wasLoaded != isLoaded())
        Q_EMIT loadedChanged();
    showingChanged();
}

void LottieAnimationItem::clear()
{
    m_image = QImage();
    showPicture({});
}

void LottieAnimationItem::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void LottieAnimationItem::showingChanged()
{
    if (!m_animation || !isShown() || m_held) {
        VideoFramePacer::shared().remove(this);
        return;
    }
    VideoFramePacer &pacer = VideoFramePacer::shared();
    advance(pacer.now());
    pacer.add(this);
}

void LottieAnimationItem::tick(qint64 nowMs)
{
    advance(nowMs);
}

qint64 LottieAnimationItem::framesPlayedAt(qint64 nowMs) const
{
    // A hair over: a frame's start, rounded up to the millisecond, must count as that frame.
    return qint64(double(nowMs - m_originMs) * m_animation->frameRate() / 1000.0 + 1e-6);
}

qint64 LottieAnimationItem::nextDueMs(qint64 nowMs) const
{
    // The start of the next frame; an animation at a higher rate than the window shows moves on by
    // every second or third of its frames.
    const double rate = m_animation->frameRate();
    const auto step = std::max<qint64>(1, qint64(std::ceil(rate * ShortestFrameMilliseconds / 1000.0 - 1e-6)));
    const qint64 next = (framesPlayedAt(nowMs) / step + 1) * step;
    return m_originMs + qint64(std::ceil(double(next) * 1000.0 / rate));
}

void LottieAnimationItem::advance(qint64 nowMs)
{
    const QSize size = renderSize();
    if (m_drawing || size.isEmpty())
        return;
    const auto frames = qint64(m_animation->totalFrame());
    const int frame = int(framesPlayedAt(nowMs) % frames);
    if (frame == m_frame && m_image.size() == size)
        return;
    // After the first loop every frame comes from the cache: drawing is the costly part.
    const QImage cached = FrameCache::shared().frame({m_source.toLocalFile(), m_modified, size}, frame).image;
    if (!cached.isNull()) {
        show(frame, cached);
        return;
    }
    m_drawing = true;
    m_renderer->request(frame, size);
}

void LottieAnimationItem::drawn(quint64 ticket, const LottieFrameRenderer::Picture &picture)
{
    if (ticket != m_ticket || !m_animation)
        return;
    m_drawing = false;
    const FrameCache::Clip clip{m_source.toLocalFile(), m_modified, picture.image.size()};
    FrameCache::shared().insert(clip, picture.frame, int(m_animation->totalFrame()), {picture.image});
    show(picture.frame, picture.image);
    m_slowFrames = picture.took > std::chrono::milliseconds(g_renderBudgetMs) ? m_slowFrames + 1 : 0;
    if (m_slowFrames >= SlowFramesToHold) {
        m_held = true;
        VideoFramePacer::shared().remove(this);
        Console::printLine(QStringLiteral("⚠️ Lottie animation %1 takes too long to draw; showing one frame")
                               .arg(QFileInfo(m_source.toLocalFile()).fileName()));
    }
}

void LottieAnimationItem::show(int frame, const QImage &image)
{
    m_image = image;
    showPicture(image);
    if (frame == m_frame)
        return;
    m_frame = frame;
    Q_EMIT frameChanged();
}

QSize LottieAnimationItem::renderSize() const
{
    // Fill: scale the animation until it covers the item, keeping its aspect ratio, but never
    // past a few times the item: rlottie fits a slimmer animation into that, centred.
    size_t width = 0;
    size_t height = 0;
    m_animation->size(width, height);
    const QSizeF box = pixelSize();
    if (width == 0 || height == 0 || box.isEmpty())
        return {};
    const qreal scale = std::max(box.width() / qreal(width), box.height() / qreal(height));
    const QSize cover(int(std::ceil(std::min(qreal(width) * scale, box.width() * MaxRenderScale))),
                      int(std::ceil(std::min(qreal(height) * scale, box.height() * MaxRenderScale))));
    return cover;
}
