#pragma once

#include "platform/DomainError.h"

#include <QString>

#include <optional>

// A failure of a file operation (create, copy, remove, write), in the library's file domain.
inline DomainError fileSystemError(const QString &description, int code = 0)
{
    return {QStringLiteral("FileSystem"), code, description};
}

// What a media operation hands to its completion: the written file, or the error.
struct MediaResult {
    QString path;
    std::optional<DomainError> error;

    static MediaResult success(const QString &path) { return {path, std::nullopt}; }
    static MediaResult failure(const DomainError &error) { return {QString(), error}; }
    bool succeeded() const { return !error.has_value(); }
};
