#pragma once

#include <QString>

#include <optional>

// An error of the media import as the skin creator shows it: a domain, a code and the
// description that its alert displays.
struct MediaError {
    QString domain;
    int code = 0;
    QString description;

    // A failure of a file operation (create, copy, remove, write) with the system's reason.
    static MediaError fileError(const QString &description)
    {
        return {QStringLiteral("FileManager"), 0, description};
    }

    friend bool operator==(const MediaError &, const MediaError &) = default;
};

// What a media operation hands to its completion: the written file, or the error.
struct MediaResult {
    QString path;
    std::optional<MediaError> error;

    static MediaResult success(const QString &path) { return {path, std::nullopt}; }
    static MediaResult failure(const MediaError &error) { return {QString(), error}; }
    bool succeeded() const { return !error.has_value(); }
};
