#include "StatusFileReset.h"

#include "platform/HomeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

QString StatusFileReset::statusFilePath()
{
    return QDir(HomeFolder::path()).filePath(QStringLiteral(".purrview/status.json"));
}

bool StatusFileReset::resetToIdle(const QString &path, const QDateTime &now)
{
    if (!QFileInfo(path).isFile())
        return false;
    const QJsonObject record{
        {QStringLiteral("status"), QStringLiteral("idle")},
        {QStringLiteral("timestamp"), now.toUTC().toString(Qt::ISODate)},
    };
    // Rewritten in place, never replaced: the status watcher follows the file it opened.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = QJsonDocument(record).toJson(QJsonDocument::Compact);
    return file.write(bytes) == bytes.size();
}
