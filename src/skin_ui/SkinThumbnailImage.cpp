#include "SkinThumbnailImage.h"

#include "ThumbnailPaths.h"
#include "platform/BoundedFileReader.h"
#include "platform/FileNames.h"
#include "skins/SkinManager.h"
#include "skins/VideoProcessor.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// A thumbnail is a PNG of a few hundred KB at most; a far larger file is not one.
constexpr qint64 maxThumbnailBytes = 32 * 1024 * 1024;

// Keeps the made frame as the skin's thumbnail file, where the rules allow one.
void storeFirstFrame(const Skin &skin, const QImage &frame)
{
    SkinManager &library = SkinManager::shared();
    const auto path = ThumbnailPaths::writePath(skin, library.skinDirectory(skin), ThumbnailPaths::cacheFolder());
    if (!path)
        return;
    if (skin.type == SkinType::Bundled)
        QDir().mkpath(QFileInfo(*path).path());
    VideoProcessor::saveThumbnail(frame, *path);
}

struct Picture {
    QImage image;
    bool isFirstFrame = false;
};

std::optional<QImage> readStoredThumbnail(const QStringList &paths)
{
    for (const QString &path : paths) {
        const std::optional<QByteArray> data = BoundedFileReader::read(path, maxThumbnailBytes);
        if (!data)
            continue;
        const QImage image = QImage::fromData(*data);
        if (!image.isNull())
            return image;
    }
    return std::nullopt;
}

// The stored thumbnail, or else the first frame of the idle file (none when there is no such file).
Picture picture(const QStringList &stored, const QString &idleFile)
{
    if (const std::optional<QImage> image = readStoredThumbnail(stored))
        return {*image, false};
    if (idleFile.isEmpty())
        return {};
    return {VideoProcessor::generateThumbnail(idleFile).value_or(QImage()), true};
}
} // namespace

SkinThumbnailImage::SkinThumbnailImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SkinThumbnailImage::setSkin(const Skin &skin)
{
    if (m_skin == skin)
        return;
    m_skin = skin;
    Q_EMIT skinChanged();
}

void SkinThumbnailImage::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void SkinThumbnailImage::load()
{
    const QString folder = SkinManager::shared().skinDirectory(m_skin);
    const QStringList stored = ThumbnailPaths::readPaths(m_skin, folder, ThumbnailPaths::cacheFolder());
    const QString idleFile = folder.isEmpty() || !FileNames::isPlain(m_skin.idleVideoPath)
        ? QString()
        : QDir(folder).filePath(m_skin.idleVideoPath);
    const Skin skin = m_skin;
    const QPointer<SkinThumbnailImage> cell(this);
    // Decoding a stored picture or drawing a first frame would hold up the window.
    QtConcurrent::run(QThreadPool::globalInstance(), [stored, idleFile] { return picture(stored, idleFile); })
        .then(qApp, [skin, cell](const Picture &picture) {
            if (picture.image.isNull())
                return;
            if (cell && cell->m_skin.id == skin.id)
                cell->setImage(picture.image);
            if (picture.isFirstFrame)
                storeFirstFrame(skin, picture.image);
        });
}

void SkinThumbnailImage::setImage(const QImage &image)
{
    const bool had = hasImage();
    m_image = image;
    update();
    if (had != hasImage())
        Q_EMIT hasImageChanged();
}

void SkinThumbnailImage::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    const QRectF frame = boundingRect();
    // Fill the frame keeping the aspect ratio; what lies outside is cut off.
    const QSizeF source = m_image.size();
    const qreal scale = std::max(frame.width() / source.width(), frame.height() / source.height());
    const QSizeF drawn = source * scale;
    const QRectF target(frame.center().x() - drawn.width() / 2, frame.center().y() - drawn.height() / 2,
                        drawn.width(), drawn.height());
    QPainterPath clip;
    clip.addRoundedRect(frame, m_radius, m_radius);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    painter->drawImage(target, m_image);
}
