/*
 * Answers QML's questions about which files an upload tile takes for a format given as raw value
 * text. Every answer starts from formatNamed, so an unknown text is treated as mp4. All answers
 * also share the one extensions list, which feeds the dialog's patterns, the label text and the
 * check in refusal. The object is a QML singleton made through create.
 */
#include "UploadFileTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QStandardPaths>

namespace {
AnimationFormat formatNamed(const QString &format)
{
    // Any text that is not exactly a raw value falls back to Mp4 rather than failing.
    return animationFormatFromRawValue(format).value_or(AnimationFormat::Mp4);
}

// "MP4, MOV or M4V"
QString extensionList(AnimationFormat format)
{
    // Example: for mp4 the names become MP4, MOV and M4V; M4V is taken off and the rest are
    // joined, giving "MP4, MOV or M4V". For gif the list is empty after takeLast, so only "GIF" is
    // returned.
    QStringList names = UploadFileTypes::extensions(format);
    for (QString &name : names)
        name = name.toUpper();
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}
} // namespace

UploadFileTypes *UploadFileTypes::create(QQmlEngine *, QJSEngine *)
{
    return new UploadFileTypes;
}

QStringList UploadFileTypes::extensions(AnimationFormat format)
{
    switch (format) {
    case AnimationFormat::Mp4:
        return {QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v")};
    case AnimationFormat::Lottie:
        return {QStringLiteral("json")};
    case AnimationFormat::Gif:
        return {QStringLiteral("gif")};
    }
    return {};
}

QStringList UploadFileTypes::nameFilters(const QString &format) const
{
    QStringList patterns;
    // Each extension appears in lower and in upper case, as in "*.mp4 *.MP4 *.mov *.MOV", so
    // either spelling matches where file names are case-sensitive; a single filter string is
    // returned.
    for (const QString &extension : extensions(formatNamed(format)))
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    return {QStringLiteral("%1 (%2)").arg(filterName(format), patterns.join(QLatin1Char(' ')))};
}

QString UploadFileTypes::filterLabel(const QString &format) const
{
    return QStringLiteral("%1 (%2)").arg(filterName(format), extensionList(formatNamed(format)));
}

QString UploadFileTypes::filterName(const QString &format) const
{
    // Non-video names are fileKind plus "s", for example "GIF files" or "Lottie JSON files".
    return formatNamed(format) == AnimationFormat::Mp4 ? QStringLiteral("Videos") : fileKind(format) + QLatin1Char('s');
}

QString UploadFileTypes::messagePrefix(const QString &format) const
{
    switch (formatNamed(format)) {
    case AnimationFormat::Mp4:
        return QStringLiteral("Select a video file for ");
    case AnimationFormat::Lottie:
        return QStringLiteral("Select a Lottie JSON file for ");
    case AnimationFormat::Gif:
        return QStringLiteral("Select a GIF file for ");
    }
    return QString();
}

QString UploadFileTypes::fileKind(const QString &format) const
{
    switch (formatNamed(format)) {
    case AnimationFormat::Mp4:
        return QStringLiteral("MP4 file");
    case AnimationFormat::Lottie:
        return QStringLiteral("Lottie JSON file");
    case AnimationFormat::Gif:
        return QStringLiteral("GIF file");
    }
    return QString();
}

QString UploadFileTypes::refusal(const QString &format, const QList<QUrl> &urls) const
{
    if (urls.isEmpty())
        return QStringLiteral("Nothing to use was dropped.");
    const QUrl &url = urls.first();
    if (!url.isLocalFile())
        return QStringLiteral("Only files on this computer can be used.");
    const QFileInfo file(url.toLocalFile());
    if (file.isDir())
        return QStringLiteral("A folder cannot be used. Choose one %1.").arg(fileKind(format));
    const AnimationFormat animationFormat = formatNamed(format);
    // Only the last suffix counts, lower-cased. "Clip.MOV" passes for mp4, while "clip.gif" for
    // mp4 gives "Only MP4, MOV or M4V files can be used here."
    if (!extensions(animationFormat).contains(file.suffix().toLower()))
        return QStringLiteral("Only %1 files can be used here.").arg(extensionList(animationFormat));
    return QString();
}

QUrl UploadFileTypes::firstFolder(const QString &format) const
{
    const auto location = formatNamed(format) == AnimationFormat::Mp4 ? QStandardPaths::MoviesLocation
                                                                      : QStandardPaths::PicturesLocation;
    const QString folder = QStandardPaths::writableLocation(location);
    // Falls back to the home folder when the standard folder is not an existing directory.
    return QUrl::fromLocalFile(QFileInfo(folder).isDir() ? folder : QDir::homePath());
}
