/*
 * Puts the shared status file back to idle with an in-place write of one compact JSON record.
 */
#include "StatusFileReset.h"

#include "platform/HomeFolder.h"
#include "platform/InPlaceFileWriter.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

QString StatusFileReset::statusFilePath()
{
    return QDir(HomeFolder::path()).filePath(QStringLiteral(".purrview/status.json"));
}

bool StatusFileReset::resetToIdle(const QString &path, const QDateTime &now)
{
    const QJsonObject record{
        {QStringLiteral("status"), QStringLiteral("idle")},
        {QStringLiteral("timestamp"), now.toUTC().toString(Qt::ISODate)},
    };
    // Target::Existing writes only over a file that is already there, so false covers both a
    // missing file and a failed write.
    return InPlaceFileWriter::write(path, QJsonDocument(record).toJson(QJsonDocument::Compact),
                                    InPlaceFileWriter::Target::Existing);
}
