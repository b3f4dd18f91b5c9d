/*
 * Decodes one session record from JSON bytes into a SessionStatusUpdate. The whole record fails
 * when parsing fails, the top level is not an object, or any key has a wrong type. Two helpers
 * each read one key: requiredText for keys that must be texts, and optionalText for keys that may
 * also be missing or null.
 */
#include "SessionStatusUpdate.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
// A missing, null or non-text value all give nullopt, so the caller cannot tell them apart.
std::optional<QString> requiredText(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// Outer nullopt: the value has a wrong type; inner nullopt: missing or null.
std::optional<std::optional<QString>> optionalText(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<QString>();
    if (!value.isString())
        return std::nullopt;
    return std::optional<QString>(value.toString());
}
} // namespace

std::optional<SessionStatusUpdate> SessionStatusUpdate::fromJson(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    const auto sessionId = requiredText(object, QLatin1StringView("session_id"));
    const auto status = requiredText(object, QLatin1StringView("status"));
    const auto timestamp = requiredText(object, QLatin1StringView("timestamp"));
    const auto title = optionalText(object, QLatin1StringView("title"));
    const auto cwd = optionalText(object, QLatin1StringView("cwd"));
    const auto transcriptPath = optionalText(object, QLatin1StringView("transcript_path"));
    // Every key is read before this one check, so a single bad key drops the record, e.g. "cwd": 5
    // or a numeric "status".
    if (!sessionId || !status || !timestamp || !title || !cwd || !transcriptPath)
        return std::nullopt;

    // The braces follow the struct's field order, in which timestamp comes last, after the three
    // optional texts.
    return SessionStatusUpdate{*sessionId, *status, *title, *cwd, *transcriptPath, *timestamp};
}
