/*
 * Decodes the status file's record strictly: a parse error, a non-object, or a key of the wrong
 * type gives nothing. The "status" text is not checked against the known statuses here.
 */
#include "StatusUpdate.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {
// Absent and null both give none; a value of another type fails the whole record.
bool readOptionalText(const QJsonObject &object, const QString &key, std::optional<QString> &into)
{
    // `into` is left untouched when the key is absent or null, so the caller must start it as
    // nullopt.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    into = value.toString();
    return true;
}
} // namespace

std::optional<StatusUpdate> StatusUpdate::fromJson(const QByteArray &data)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;

    const QJsonObject object = document.object();
    const QJsonValue status = object.value(QLatin1String("status"));
    const QJsonValue timestamp = object.value(QLatin1String("timestamp"));
    if (!status.isString() || !timestamp.isString())
        return std::nullopt;

    // tool and session start as nullopt, as readOptionalText needs.
    StatusUpdate update {status.toString(), timestamp.toString(), std::nullopt, std::nullopt};
    // A bad "tool" stops before "session" is read, e.g. {"status":"idle","timestamp":"t","tool":3}
    // gives nullopt.
    if (!readOptionalText(object, QStringLiteral("tool"), update.tool)
        || !readOptionalText(object, QStringLiteral("session"), update.session))
        return std::nullopt;
    return update;
}
