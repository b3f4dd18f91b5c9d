#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace rlottie {
class Animation;
}

// A Lottie file as the validator and the player read it: only a regular file, never blocking,
// within a size limit, parsed as a JSON object. rlottie is handed the file's own bytes: its parser
// depends on the order of keys, which a JSON object written out again does not keep. So that the
// checked document is the one rlottie reads, a file whose keys repeat anywhere is refused (the two
// parsers would keep different copies). Image assets must be embedded data or plain names beside
// the file: rlottie reads any other path it is given, also one that climbs out of the folder.
// The work a file may ask for is bounded (LottieBounds), so that a small or huge valid file cannot
// freeze or exhaust the application. A UTF-8 byte-order mark, as some editors save, is skipped.
class LottieDocument
{
public:
    // Far above any animation a cat needs, low enough that a stray huge file cannot exhaust memory.
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;
    // Both parsers spend memory and time per JSON object; a rich hand-drawn cat has a few thousand.
    static constexpr qint64 MaxObjects = 500'000;

    enum class Status { Parsed, Unreadable, TooLarge, NotAnObject, TooDeep, RepeatedKey, OverBudget };

    static LottieDocument read(const QString &path);

    Status status() const { return m_status; }
    const QJsonObject &object() const { return m_object; }
    // Why a readable JSON file was refused (too large, too deep, repeated keys, over a budget);
    // empty otherwise.
    QString refusal() const { return m_refusal; }
    // Why the parsed animation asks more than the player gives; none when it may be played.
    std::optional<QString> boundsRefusal() const;

    // Why the player will not hand this file to rlottie (it cannot be read, is no JSON object, or
    // is refused above), in words for the person who chose it; none when it may be played.
    std::optional<QString> playRefusal() const;

    // The first image asset whose picture would be read from outside the file's folder (or from
    // something there that is not a regular file), as the document names it; none when all are safe.
    std::optional<QString> unsafeAsset() const;

    // The animation, through rlottie's cache keyed by the file's path; null when the player
    // refuses the file (playRefusal) or rlottie cannot load it.
    std::unique_ptr<rlottie::Animation> load() const;

private:
    void parse();
    std::optional<QString> pictureRefusal() const;
    void refuse(Status status, const QString &reason);

    QString m_path;
    Status m_status = Status::Unreadable;
    QByteArray m_bytes;
    QJsonObject m_object;
    QString m_refusal;
};
