#include "LottieAnimationItem.h"

#include "FrameCache.h"
#include "platform/MainThreadPost.h"
#include "skins/LottieDocument.h"

#include <QFileInfo>
#include <QThreadPool>

#include <rlottie.h>

#include <cmath>

namespace {
std::shared_ptr<rlottie::Animation> loadAnimation(const QString &path)
{
    // Read and checked as the skin import does: a skin folder's file is no more trusted than
    // the one the user chose, and an image path must not lead rlottie out of the folder.
    std::shared_ptr<rlottie::Animation> animation = LottieDocument::read(path).load();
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
    setAnimation(nullptr);
    if (!m_source.isLocalFile()) {
        setLoading(false);
        return;
    }
    setLoading(true);
    const QString path = m_source.toLocalFile();
    QThreadPool::globalInstance()->start([this, post = MainThreadPost(this), ticket, path] {
        std::shared_ptr<rlottie::Animation> animation = loadAnimation(path);
        const QDateTime modified = QFileInfo(path).lastModified();
        post([this, ticket, animation, modified] { loaded(ticket, animation, modified); });
    });
}

void LottieAnimationItem::loaded(quint64 ticket, std::shared_ptr<rlottie::Animation> animation,
                                 const QDateTime &modified)
{
    if (ticket != m_ticket)
        return;
    m_modified = modified;
    setLoading(false);
    setAnimation(std::move(animation));
}

void LottieAnimationItem::setAnimation(std::shared_ptr<rlottie::Animation> animation)
{
    const bool wasLoaded = isLoaded();
    m_animation = std::move(animation);
    m_frame = -1;
    m_image = QImage();
    showPicture({});
    m_clock.start();
    if (wasLoaded != isLoaded())
        Q_EMIT loadedChanged();
    showingChanged();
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
    if (!m_animation || !isShown()) {
        VideoFramePacer::shared().remove(this);
        return;
    }
    VideoFramePacer::shared().add(this);
    advance();
}

void LottieAnimationItem::tick(qint64)
{
    advance();
}

void LottieAnimationItem::advance()
{
    const auto frames = qint64(m_animation->totalFrame());
    const int frame = int(qint64(double(m_clock.elapsed()) * m_animation->frameRate() / 1000.0) % frames);
    if (frame == m_frame && m_image.size() == renderSize())
        return;
    m_frame = frame;
    render();
    Q_EMIT frameChanged();
}

QSize LottieAnimationItem::renderSize() const
{
    // Fill: scale the animation until it covers the item, keeping its aspect ratio.
    size_t width = 0;
    size_t height = 0;
    m_animation->size(width, height);
    if (width == 0 || height == 0)
        return {};
    const QSizeF box = pixelSize();
    const qreal scale = std::max(box.width() / qreal(width), box.height() / qreal(height));
    return QSize(int(std::ceil(qreal(width) * scale)), int(std::ceil(qreal(height) * scale)));
}

void LottieAnimationItem::render()
{
    const QSize size = renderSize();
    if (size.isEmpty())
        return;
    // After the first loop every frame comes from the cache: drawing is the costly part.
    const FrameCache::Clip clip{m_source.toLocalFile(), m_modified, size};
    QImage image = FrameCache::shared().frame(clip, m_frame).image;
    if (image.isNull()) {
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        rlottie::Surface surface(reinterpret_cast<uint32_t *>(image.bits()), size_t(size.width()),
                                 size_t(size.height()), size_t(image.bytesPerLine()));
        m_animation->renderSync(size_t(m_frame), surface);
        FrameCache::shared().insert(clip, m_frame, int(m_animation->totalFrame()), {image});
    }
    m_image = image;
    showPicture(image);
}
