#pragma once

#include "skins/AnimationFormat.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// What an upload tile accepts for each animation format. One list of extensions per format
// serves both the file dialog's filter and the check of a chosen or dropped file, so that the
// two never disagree. Formats are named by their raw values ("mp4", "lottie", "gif").
class UploadFileTypes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static UploadFileTypes *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Lower case, compared with a file's lower-cased extension.
    static QStringList extensions(AnimationFormat format);

    Q_INVOKABLE QStringList nameFilters(const QString &format) const;
    // What the dialog's filter box shows of the one filter: its name and the extensions in
    // words ("Videos (MP4, MOV or M4V)"), short enough for the box, without the patterns.
    Q_INVOKABLE QString filterLabel(const QString &format) const;
    // Followed directly by the tile's title.
    Q_INVOKABLE QString messagePrefix(const QString &format) const;
    // "MP4 file" in "Click to upload or drag MP4 file here".
    Q_INVOKABLE QString fileKind(const QString &format) const;
    // Why the first of `urls` cannot be used (not a local file, a folder, another type), or
    // an empty text when it can. Only the first is looked at.
    Q_INVOKABLE QString refusal(const QString &format, const QList<QUrl> &urls) const;
    // Where a file dialog first opens: the user's videos for a video, else the user's pictures.
    Q_INVOKABLE QUrl firstFolder(const QString &format) const;

private:
    UploadFileTypes() = default;
    QString filterName(const QString &format) const;
};
