/*
 * Reads a Lottie file into a checked document and decides whether the player may hand it to
 * rlottie. read opens a regular file, caps its size, strips a UTF-8 byte-order mark and calls
 * parse. parse counts objects and keys in the raw text, parses the JSON and compares the two key
 * counts to catch repeated keys. refuse drops the bytes and the object, so a refused document
 * holds nothing to play. playRefusal checks the status, the LottieBounds limits, the total picture
 * pixels and each image asset's location, in that order, and load calls it again before giving the
 * file's own bytes to rlottie.
 */
#include "LottieDocument.h"

#include "LottieBounds.h"
#include "MediaFile.h"
#include "platform/BoundedFileReader.h"
#include "platform/FileNames.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>

#include <rlottie.h>

#include <cerrno>
#include <sys/stat.h>

namespace {
bool isEmbedded(const QJsonObject &asset)
{
    // Embedded means the flag e is 1 and the name is a data: URL; a data: name without e set to 1
    // is handled as a file name.
    return asset.value(QLatin1String("e")).toInt() == 1
        && asset.value(QLatin1String("p")).toString().startsWith(QLatin1String("data:"));
}

// A name beside the file that is absent or a regular file of its own (no link, no FIFO).
bool isPlainBeside(const QJsonObject &asset, const QDir &folder)
{
    const QJsonValue path = asset.value(QLatin1String("u"));
    const QString name = asset.value(QLatin1String("p")).toString();
    // A non-empty u folder, or a name FileNames::isPlain rejects, is refused before the disk is
    // touched.
    if (!(path.isUndefined() || path.toString().isEmpty()) || !FileNames::isPlain(name))
        return false;
    struct stat info {};
    // lstat does not follow a final symbolic link, so a link beside the file is seen as a link and
    // fails S_ISREG; a name that does not exist yet counts as plain.
    if (::lstat(QFile::encodeName(folder.filePath(name)).constData(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

// The picture's size as its header gives it, without decoding it; empty when it cannot be told.
QSize pictureSize(const QJsonObject &asset, const QDir &folder)
{
    const QString path = asset.value(QLatin1String("p")).toString();
    if (!isEmbedded(asset))
        return QImageReader(folder.filePath(path)).size();
    // Decodes the Base64 after the first comma; with no comma, indexOf gives -1 and the whole
    // string is decoded.
    QByteArray data = QByteArray::fromBase64(path.mid(path.indexOf(QLatin1Char(',')) + 1).toLatin1());
    QBuffer buffer(&data);
    // QImageReader reads only the header here; when it cannot tell, the size is invalid, and
    // pictureRefusal counts that as zero pixels.
    return QImageReader(&buffer).size();
}

struct RawCounts {
    qint64 objects = 0;
    qint64 keys = 0;
};

// Objects and keys as the text has them. In valid JSON a ':' outside strings always ends a key.
RawCounts countRaw(const QByteArray &bytes)
{
    RawCounts counts;
    bool inString = false;
    bool escaped = false;
    // Only a quote outside strings starts one, and a backslash inside a string skips the next
    // character, so an escaped quote does not end the string.
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{') {
            // Counted from the text before parsing, so too many objects are refused without
            // building the JSON tree.
            ++counts.objects;
        } else if (c == ':') {
            ++counts.keys;
        }
    }
    return counts;
}

qint64 countKeys(const QJsonValue &value)
{
    qint64 keys = 0;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // QJsonObject keeps one entry per distinct key, so a repeated key lowers this count below
        // the raw one: {"a":1,"a":2} gives 2 raw keys but 1 here.
        keys += object.size();
        for (auto it = object.begin(); it != object.end(); ++it)
            keys += countKeys(it.value());
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const QJsonValue &element : array)
            keys += countKeys(element);
    }
    return keys;
}

void skipByteOrderMark(QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
}
} // namespace

LottieDocument LottieDocument::read(const QString &path)
{
    LottieDocument document;
    document.m_path = path;
    const MediaFile file(path);
    if (!file.isOpen())
        return document;
    // Checked on the open descriptor's size before reading, so a 65 MB file is refused unread; the
    // message says 64 MB.
    if (file.size() > MaxBytes) {
        document.refuse(Status::TooLarge,
                        QStringLiteral("The file is larger than %1 MB").arg(MaxBytes / (1024 * 1024)));
        return document;
    }
    // The read is bounded by MaxBytes as well; a failed read leaves the status Unreadable with no
    // refusal text.
    std::optional<QByteArray> bytes = BoundedFileReader::readDescriptor(file.descriptor(), MaxBytes);
    if (!bytes)
        return document;
    document.m_bytes = std::move(*bytes);
    // Done before parse, so the counts, the JSON parser and rlottie all see the same text.
    skipByteOrderMark(document.m_bytes);
    document.parse();
    return document;
}

void LottieDocument::parse()
{
    const RawCounts raw = countRaw(m_bytes);
    if (raw.objects > MaxObjects) {
        refuse(Status::OverBudget,
               QStringLiteral("The animation holds more than %1 JSON objects").arg(MaxObjects));
        return;
    }
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(m_bytes, &error);
    if (error.error == QJsonParseError::DeepNesting) {
        refuse(Status::TooDeep, QStringLiteral("The file's data is nested too deeply to be an animation"));
        return;
    }
    // Only the status is set, with no refusal text; playRefusal supplies its own wording for
    // NotAnObject.
    if (error.error != QJsonParseError::NoError || !json.isObject()) {
        m_status = Status::NotAnObject;
        return;
    }
    m_object = json.object();
    // The JSON reader keeps one value of a repeated key and so holds fewer keys than the text.
    if (countKeys(m_object) != raw.keys) {
        refuse(Status::RepeatedKey, QStringLiteral("A key appears more than once in the same object"));
        return;
    }
    m_status = Status::Parsed;
}

void LottieDocument::refuse(Status status, const QString &reason)
{
    m_status = status;
    m_refusal = reason;
    // With the object and bytes cleared, a later bounds check or load sees an empty document.
    m_object = {};
    m_bytes.clear();
}

std::optional<QString> LottieDocument::boundsRefusal() const
{
    // Bounds come first, so a document over its limits is refused before any picture header is
    // opened.
    if (std::optional<QString> refusal = LottieBounds::refusal(m_object))
        return refusal;
    // An unsafe asset is refused for that; its picture is not looked at.
    if (unsafeAsset())
        return std::nullopt;
    return pictureRefusal();
}

std::optional<QString> LottieDocument::pictureRefusal() const
{
    // rlottie decodes every picture whole as it loads the file: a small file may hold a picture
    // whose header claims a huge size.
    const QDir folder = QFileInfo(m_path).absoluteDir();
    double pixels = 0;
    for (const QJsonValue &value : m_object.value(QLatin1String("assets")).toArray()) {
        const QJsonObject asset = value.toObject();
        if (!asset.contains(QLatin1String("p")))
            continue;
        const QSize size = pictureSize(asset, folder);
        // Unknown sizes count as zero, and the sum is a double so that many large headers cannot
        // overflow it: 4000 x 4000 is exactly 16 million and passes, 4001 x 4000 is refused.
        pixels += double(std::max(0, size.width())) * double(std::max(0, size.height()));
    }
    if (pixels > LottieBounds::MaxPicturePixels)
        return QStringLiteral("The pictures in the animation hold more than %1 million pixels")
            .arg(qint64(LottieBounds::MaxPicturePixels) / 1'000'000);
    return std::nullopt;
}

std::optional<QString> LottieDocument::playRefusal() const
{
    switch (m_status) {
    case Status::Parsed:
        break;
    case Status::Unreadable:
        return QStringLiteral("The file cannot be read");
    case Status::NotAnObject:
        return QStringLiteral("The file is not a JSON object");
    case Status::TooLarge:
    case Status::TooDeep:
    case Status::RepeatedKey:
    case Status::OverBudget:
        // These four carry the reason refuse stored while reading.
        return m_refusal;
    }
    if (std::optional<QString> refusal = boundsRefusal())
        return refusal;
    // boundsRefusal passes a document with an unsafe asset without reading its pictures, so that
    // case is named here; the name is u and p joined as written.
    if (const std::optional<QString> asset = unsafeAsset())
        return QStringLiteral("Image \"%1\" is neither embedded nor a file beside the animation").arg(*asset);
    return std::nullopt;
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
    // Checked again, so no caller can load a refused document.
    if (playRefusal())
        return nullptr;
    // rlottie joins the folder and the asset's name as they stand, so the folder ends in "/".
    const QString folder = QFileInfo(m_path).absolutePath() + QLatin1Char('/');
    // The file's own bytes, not a re-serialized object, keep the key order rlottie's parser
    // depends on; the path is passed as the cache key.
    return rlottie::Animation::loadFromData(m_bytes.toStdString(), QFile::encodeName(m_path).toStdString(),
                                            QFile::encodeName(folder).toStdString());
}
