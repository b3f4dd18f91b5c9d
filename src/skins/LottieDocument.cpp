#include "LottieDocument.h"

#include "MediaFile.h"
#include "platform/BoundedFileReader.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <rlottie.h>

#include <cerrno>
#include <sys/stat.h>

namespace {
bool isEmbedded(const QJsonObject &asset)
{
    return asset.value(QLatin1String("e")).toInt() == 1
        && asset.value(QLatin1String("p")).toString().startsWith(QLatin1String("data:"));
}

// A name beside the file that is absent or a regular file of its own (no link, no FIFO).
bool isPlainBeside(const QJsonObject &asset, const QDir &folder)
{
    const QJsonValue path = asset.value(QLatin1String("u"));
    const QString name = asset.value(QLatin1String("p")).toString();
    if (!(path.isUndefined() || path.toString().isEmpty()) || !FileNames::isPlain(name))
        return false;
    struct stat info {};
    if (::lstat(QFile::encodeName(folder.filePath(name)).constData(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}
} // namespace

LottieDocument LottieDocument::read(const QString &path)
{
    LottieDocument document;
    document.m_path = path;
    const MediaFile file(path);
    if (!file.isOpen())
        return document;
    if (file.size() > MaxBytes) {
        document.m_status = Status::TooLarge;
        return document;
    }
    const std::optional<QByteArray> bytes = BoundedFileReader::readDescriptor(file.descriptor(), MaxBytes);
    if (!bytes)
        return document;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject()) {
        document.m_status = Status::NotAnObject;
        return document;
    }
    document.m_status = Status::Parsed;
    document.m_object = json.object();
    return document;
}

std::optional<QString> LottieDocument::unsafeAsset() const
{
    const QDir folder = QFileInfo(m_path).absoluteDir();
    const QJsonArray assets = m_object.value(QLatin1String("assets")).toArray();
    for (const QJsonValue &value : assets) {
        const QJsonObject asset = value.toObject();
        // Precompositions hold layers; an asset with a picture name is an image.
        if (!asset.contains(QLatin1String("p")))
            continue;
        if (!isEmbedded(asset) && !isPlainBeside(asset, folder))
            return asset.value(QLatin1String("u")).toString() + asset.value(QLatin1String("p")).toString();
    }
    return std::nullopt;
}

std::unique_ptr<rlottie::Animation> LottieDocument::load() const
{
    if (m_status != Status::Parsed || unsafeAsset())
        return nullptr;
    const QByteArray json = QJsonDocument(m_object).toJson(QJsonDocument::Compact);
    // rlottie joins the folder and the asset's name as they stand, so the folder ends in "/".
    const QString folder = QFileInfo(m_path).absolutePath() + QLatin1Char('/');
    return rlottie::Animation::loadFromData(json.toStdString(), QFile::encodeName(m_path).toStdString(),
                                            QFile::encodeName(folder).toStdString());
}
