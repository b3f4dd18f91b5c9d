#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace rlottie {
class Animation;
}

// A Lottie file as the validator and the player read it: only a regular file, never blocking,
// within a size limit, parsed as a JSON object. rlottie is handed this document written out
// again, not the file, so that it parses exactly what was checked (a key given twice cannot
// hide an image path). Image assets must be embedded data or plain names beside the file:
// rlottie reads any other path it is given, also one that climbs out of the folder.
class LottieDocument
{
public:
    // Far above any animation a cat needs, low enough that a stray huge file cannot exhaust memory.
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

    enum class Status { Parsed, Unreadable, TooLarge, NotAnObject };

    static LottieDocument read(const QString &path);

    Status status() const { return m_status; }
    const QJsonObject &object() const { return m_object; }

    // The first image asset whose picture would be read from outside the file's folder (or from
    // something there that is not a regular file), as the document names it; none when all are safe.
    std::optional<QString> unsafeAsset() const;

    // The animation, through rlottie's cache keyed by the file's path; null when the document
    // was not parsed, has an unsafe asset or rlottie cannot load it.
    std::unique_ptr<rlottie::Animation> load() const;

private:
    QString m_path;
    Status m_status = Status::Unreadable;
    QJsonObject m_object;
};
