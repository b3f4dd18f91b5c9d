#pragma once

#include <QHash>
#include <QString>

#include <optional>

// Which Lottie files the player would refuse, remembered per version of each file (modification
// time and size), so that showing a state again costs one stat instead of reading and parsing the
// whole file. Used on one thread only.
class LottieRefusals
{
public:
    struct Verdict {
        // Why the player would refuse the file; none when it may be played.
        std::optional<QString> refusal;
        // True when this version of the file was read now, false when it was remembered.
        bool fresh = false;
    };

    Verdict check(const QString &path);

private:
    struct Entry {
        qint64 seconds = 0;
        qint64 nanoseconds = 0;
        qint64 size = 0;
        std::optional<QString> refusal;
    };

    QHash<QString, Entry> m_entries;
};
