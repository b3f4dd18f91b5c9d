/*
 * Converts a skin's metadata to and from the JSON of metadata.json. Writing builds one object with
 * every required key and adds an optional key only when it is set. Reading passes every key
 * through a Reader that keeps just the first failure, so all fields are read even after an error
 * and the error names the earliest problem in reading order. The date, type and format texts are
 * parsed only after all plain reads succeeded, and a value is returned only when no step failed.
 */
#include "SkinMetadata.h"

#include "platform/FileNames.h"
#include "platform/InternetDateTime.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Reads typed values from one JSON object and collects at most one error message; accessors still
// return a converted value after a failure, so a caller can read every key and test failed() once
// at the end.
class Reader
{
public:
    explicit Reader(const QJsonObject &object) : m_object(object) {}

    QString error() const { return m_error; }
    bool failed() const { return !m_error.isEmpty(); }

    QString requiredString(const QString &key) { return required(key, &QJsonValue::isString, "string").toString(); }
    bool requiredBool(const QString &key) { return required(key, &QJsonValue::isBool, "boolean").toBool(); }

    std::optional<QString> optionalString(const QString &key)
    {
        const QJsonValue value = m_object.value(key);
        // Absent and explicit null both read as not set.
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        // A present value of another type records a failure but still returns toString's empty
        // text; fromJson discards the whole result once failed() is true.
        if (!value.isString())
            fail(QStringLiteral("\"%1\" is not a string").arg(key));
        return value.toString();
    }

    QString fileName(const QString &key) { return checkedFileName(key, requiredString(key)); }

    std::optional<QString> optionalFileName(const QString &key)
    {
        const auto name = optionalString(key);
        // An absent name skips the file-name check entirely.
        return name ? std::optional(checkedFileName(key, *name)) : std::nullopt;
    }

    void fail(const QString &message)
    {
        // Only the first message is kept: with "name" missing and "type" wrong, the reported error
        // is the one about "name".
        if (m_error.isEmpty())
            m_error = message;
    }

private:
    QJsonValue required(const QString &key, bool (QJsonValue::*hasType)() const, const char *typeName)
    {
        const QJsonValue value = m_object.value(key);
        // For required keys null counts as missing, not as a wrong type.
        if (value.isUndefined() || value.isNull())
            fail(QStringLiteral("missing value for key \"%1\"").arg(key));
        else if (!(value.*hasType)())
            fail(QStringLiteral("\"%1\" is not a %2").arg(key, QLatin1String(typeName)));
        // The value is returned even after a failure, and the typed accessors convert it anyway.
        return value;
    }

    // The names come from a file anyone can write: nothing may be read from or written to
    // outside the skin's folder.
    QString checkedFileName(const QString &key, const QString &name)
    {
        // The check is skipped once a failure is recorded, since only the first message is kept;
        // the name is returned unchanged either way, and only the failure state records a bad
        // name.
        if (!failed() && !FileNames::isPlain(name))
            fail(QStringLiteral("\"%1\" is not a plain file name").arg(key));
        return name;
    }

    QJsonObject m_object;
    QString m_error;
};

void insertOptional(QJsonObject &object, const QString &key, const std::optional<QString> &value)
{
    if (value)
        object.insert(key, *value);
}
} // namespace

QByteArray SkinMetadata::toJson() const
{
    // Required keys are always written; the date is converted to UTC first, so 14:00 at +02:00 is
    // written as 12:00 with a trailing "Z".
    QJsonObject object{
        {QStringLiteral("name"), name},
        {QStringLiteral("createdDate"), createdDate.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("type"), rawValue(type)},
        {QStringLiteral("isPurchased"), isPurchased},
        {QStringLiteral("idleVideoPath"), idleVideoPath},
        {QStringLiteral("workingVideoPath"), workingVideoPath},
        {QStringLiteral("needsInputVideoPath"), needsInputVideoPath},
        {QStringLiteral("completedVideoPath"), completedVideoPath},
    };
    insertOptional(object, QStringLiteral("author"), author);
    // The format goes out as its raw value text only when set.
    if (animationFormat)
        object.insert(QStringLiteral("animationFormat"), rawValue(*animationFormat));
    insertOptional(object, QStringLiteral("thumbnailPath"), thumbnailPath);
    insertOptional(object, QStringLiteral("accentColorHex"), accentColorHex);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<SkinMetadata> SkinMetadata::fromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // The Reader is built even when parsing failed: document.object() is then an empty object, so
    // every later read fails too, but the parse message is recorded first and is the one reported.
    Reader reader(document.object());
    if (parseError.error != QJsonParseError::NoError)
        reader.fail(QStringLiteral("not valid JSON: %1").arg(parseError.errorString()));
    else if (!document.isObject())
        reader.fail(QStringLiteral("not a JSON object"));

    // Keys are read in this fixed order, which decides which error is reported when several are
    // wrong.
    SkinMetadata metadata;
    metadata.name = reader.requiredString(QStringLiteral("name"));
    metadata.author = reader.optionalString(QStringLiteral("author"));
    const QString date = reader.requiredString(QStringLiteral("createdDate"));
    const QString type = reader.requiredString(QStringLiteral("type"));
    metadata.isPurchased = reader.requiredBool(QStringLiteral("isPurchased"));
    const auto format = reader.optionalString(QStringLiteral("animationFormat"));
    metadata.idleVideoPath = reader.fileName(QStringLiteral("idleVideoPath"));
    metadata.workingVideoPath = reader.fileName(QStringLiteral("workingVideoPath"));
    metadata.needsInputVideoPath = reader.fileName(QStringLiteral("needsInputVideoPath"));
    metadata.completedVideoPath = reader.fileName(QStringLiteral("completedVideoPath"));
    metadata.thumbnailPath = reader.optionalFileName(QStringLiteral("thumbnailPath"));
    metadata.accentColorHex = reader.optionalString(QStringLiteral("accentColorHex"));

    // Parsing waits until every plain read succeeded; within it the date is checked before the
    // type and the type before the format, and only the first bad one is reported.
    if (!reader.failed()) {
        const auto parsedDate = InternetDateTime::parse(date, InternetDateTime::Fraction::Refused);
        const auto parsedType = skinTypeFromRawValue(type);
        if (!parsedDate)
            reader.fail(QStringLiteral("\"createdDate\" is not an ISO 8601 date-time to the second: %1").arg(date));
        else if (!parsedType)
            reader.fail(QStringLiteral("\"type\" is not a skin type: %1").arg(type));
        else if (format && !animationFormatFromRawValue(*format))
            reader.fail(QStringLiteral("\"animationFormat\" is not an animation format: %1").arg(*format));
        else {
            metadata.createdDate = *parsedDate;
            metadata.type = *parsedType;
            // The format text was already checked just above, so a set text always yields a value
            // here.
            metadata.animationFormat = format ? animationFormatFromRawValue(*format) : std::nullopt;
        }
    }
    // Nothing partial is returned on failure; the message goes out only when the caller gave a
    // pointer.
    if (reader.failed()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    return metadata;
}
