/*
 * Parses settings text with Qt, then turns any parse error into a refusal that gives a position
 * and a plainer cause. parseFailure tells apart four cases: a bare top-level value, a number out
 * of double range, too deep nesting and other syntax errors. Text that Qt accepts is walked once
 * more by RepeatedKeyFinder. It keeps a stack of open objects and lists with jq-style places built
 * by member and element. It stops at the first key an object repeats, reporting that object's
 * place and where the key recurs.
 */
#include "SettingsJsonReader.h"

#include <QJsonArray>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>

#include <optional>
#include <vector>

namespace {
using Problem = HookInstallerFailure::SettingsProblem;

// "line 3, column 7" for a byte offset, counting characters, not bytes, in the line.
QString position(const QByteArray &text, qsizetype offset)
{
    // The clamp keeps an offset past the end, or a negative one, from breaking the slicing below.
    offset = qBound(qsizetype(0), offset, text.size());
    const QByteArray before = text.left(offset);
    // lastIndexOf gives -1 when there is no newline, so lineStart is 0 on the first line.
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const qsizetype column = QString::fromUtf8(before.mid(lineStart)).size() + 1;
    return QStringLiteral("line %1, column %2").arg(before.count('\n') + 1).arg(column);
}

bool isNumberCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The number that ends at `end` when it is one by JSON's grammar: Qt refuses such a number only
// when a double cannot hold it.
std::optional<QByteArray> numberEndingAt(const QByteArray &text, qsizetype end)
{
    qsizetype start = qMin(end, text.size());
    // Scans back over every character that can occur in a number.
    while (start > 0 && isNumberCharacter(text.at(start - 1)))
        --start;
    // For "[1e400]" with end 6, start stops at 1 and the token is "1e400".
    const QByteArray token = text.mid(start, end - start);
    static const QRegularExpression grammar(QStringLiteral(R"(^-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?$)"));
    // A run such as "1-2" or "--" consists of number characters without being a number, so only a
    // token matching the anchored grammar is blamed.
    if (token.isEmpty() || !grammar.match(QString::fromLatin1(token)).hasMatch())
        return std::nullopt;
    return token;
}

// The value of a text that holds one JSON value other than an object or a list, which Qt's reader
// refuses at the top level: it takes it as the one element of a list.
std::optional<QJsonValue> bareValue(const QByteArray &text)
{
    QJsonParseError error;
    // The size must be exactly 1. Text such as "1,2" parses as a two-element list and is not one
    // bare value.
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + text + ']', &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1)
        return std::nullopt;
    return wrapped.array().at(0);
}

HookInstallerFailure parseFailure(const QByteArray &text, const QJsonParseError &error)
{
    // This test runs first because Qt refuses any top-level scalar, whatever error it reports.
    // Such text is JSON, only of the wrong form.
    if (const auto value = bareValue(text)) {
        return HookInstallerFailure::settingsRefused(
            Problem::UnexpectedForm, QStringLiteral("the top level is %1, not an object").arg(SettingsJsonReader::kindOf(*value)));
    }
    // An illegal number that still matches the grammar can only be out of double range. Anything
    // else falls through to the plain syntax error.
    if (error.error == QJsonParseError::IllegalNumber) {
        if (const auto number = numberEndingAt(text, error.offset)) {
            return HookInstallerFailure::settingsRefused(
                Problem::UnexpectedForm, QStringLiteral("the number %1 at %2 is too large or too small")
                                             .arg(QString::fromLatin1(*number), position(text, error.offset - number->size())));
        }
    }
    if (error.error == QJsonParseError::DeepNesting)
        return HookInstallerFailure::settingsRefused(
            Problem::UnexpectedForm, position(text, error.offset) + QStringLiteral(": nested too deeply"));
    return HookInstallerFailure::settingsRefused(Problem::NotJSON,
                                                 position(text, error.offset) + QStringLiteral(": ") + error.errorString());
}

// Walks text that Qt has already accepted as JSON, keeping the open objects and lists with their
// places, and stops at the first key that an object names twice.
class RepeatedKeyFinder
{
public:
    // Only a reference is kept, so the text must outlive the finder.
    explicit RepeatedKeyFinder(const QByteArray &text)
        : m_text(text)
    {
    }

    std::optional<HookInstallerFailure> find()
    {
        // The text is known to be valid JSON, so brackets balance and every string closes. Outside
        // strings only structural characters matter; digits, literals and whitespace are skipped.
        for (m_at = 0; m_at < m_text.size(); ++m_at) {
            const char c = m_text.at(m_at);
            if (c == '{' || c == '[')
                open(c == '{');
            else if (c == '}' || c == ']')
                m_open.pop_back();
            else if (c == ',' || c == ':')
                separate(c);
            else if (c == '"' && !readString())
                return repeated();
        }
        return std::nullopt;
    }

private:
    // One open object or list. It holds its place, the keys seen so far, the last key read,
    // whether the next string is a key, and a list's current element index.
    struct Open
    {
        bool isObject;
        QString place;
        QSet<QString> keys;
        QString key;
        // The first string in an object is always a key.
        bool expectsKey = true;
        int index = 0;
    };

    // Gives the place of a container opening now: under the current key in an object, or at the
    // current index in a list. At the top level it is empty. For {"hooks":{"Stop":[ the list's
    // place is ".hooks.Stop".
    QString childPlace() const
    {
        if (m_open.empty())
            return {};
        const Open &parent = m_open.back();
        return parent.isObject ? SettingsJsonReader::member(parent.place, parent.key)
                               : SettingsJsonReader::element(parent.place, parent.index);
    }

    void open(bool isObject) { m_open.push_back(Open{isObject, childPlace(), {}, {}, true, 0}); }

    // ':' ends a key, so the strings that follow are values. ',' makes the next string a key again
    // in an object, and moves to the next index in a list.
    void separate(char c)
    {
        Open &current = m_open.back();
        if (c == ':')
            current.expectsKey = false;
        else if (current.isObject)
            current.expectsKey = true;
        else
            ++current.index;
    }

    // Moves past the string that starts here; false when it is a key its object already has.
    bool readString()
    {
        const qsizetype start = m_at;
        // The character after each backslash is skipped, so an escaped quote does not end the
        // string. m_at stops on the closing quote, which the loop in find then passes.
        for (++m_at; m_text.at(m_at) != '"'; ++m_at) {
            if (m_text.at(m_at) == '\\')
                ++m_at;
        }
        // Only strings in key position are checked. Values and list elements pass.
        if (m_open.empty() || !m_open.back().isObject || !m_open.back().expectsKey)
            return true;
        Open &object = m_open.back();
        const QByteArray raw = m_text.mid(start, m_at - start + 1);
        // Escapes are rare in keys; Qt decodes them exactly as it read the file.
        object.key = raw.contains('\\') ? QJsonDocument::fromJson('[' + raw + ']').array().at(0).toString()
                                        : QString::fromUtf8(raw.mid(1, raw.size() - 2));
        // Kept for the position that repeated reports.
        m_keyStart = start;
        if (object.keys.contains(object.key))
            return false;
        object.keys.insert(object.key);
        return true;
    }

    HookInstallerFailure repeated() const
    {
        const Open &object = m_open.back();
        return HookInstallerFailure::settingsRefused(
            Problem::RepeatedKey, QStringLiteral("\"%1\" in %2, again at %3")
                                      .arg(object.key, SettingsJsonReader::shown(object.place), position(m_text, m_keyStart)));
    }

    const QByteArray &m_text;
    qsizetype m_at = 0;
    qsizetype m_keyStart = 0;
    std::vector<Open> m_open;
};
} // namespace

// Qt's parse comes first because the finder depends on valid text. On success, Qt's document is
// returned as it parsed it.
std::variant<QJsonDocument, HookInstallerFailure> SettingsJsonReader::read(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return parseFailure(text, error);
    if (auto repeated = RepeatedKeyFinder(text).find())
        return *repeated;
    return document;
}

QString SettingsJsonReader::member(const QString &place, const QString &key)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Under ".hooks", the key "Stop" gives ".hooks.Stop" and the key "my event" gives .hooks["my
    // event"].
    if (plainName.match(key).hasMatch())
        return place + QLatin1Char('.') + key;
    return place + QStringLiteral("[\"%1\"]").arg(key);
}

QString SettingsJsonReader::element(const QString &place, qsizetype index)
{
    return place + QStringLiteral("[%1]").arg(index);
}

QString SettingsJsonReader::shown(const QString &place)
{
    return place.isEmpty() ? QStringLiteral("the top level") : place;
}

QString SettingsJsonReader::kindOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("true or false");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    // Undefined, the value of a lookup that found nothing, is shown as missing.
    return QStringLiteral("missing");
}
