/*
 * Holds a kind and an optional detail text; because the constructor is private, errors are made
 * only through the named factories.
 */
#pragma once

#include "platform/DomainError.h"

#include <QString>

// Why a GIF could not be turned into a skin file; the description is what the creator shows.
class GIFProcessingError
{
public:
    enum class Kind { LoadFailed, WriteFailed, CropFailed, FileNotFound, InvalidGIF, NoFrames };

    static GIFProcessingError loadFailed(const QString &text) { return {Kind::LoadFailed, text}; }
    static GIFProcessingError writeFailed(const QString &text) { return {Kind::WriteFailed, text}; }
    static GIFProcessingError cropFailed(const QString &text) { return {Kind::CropFailed, text}; }
    static GIFProcessingError fileNotFound() { return {Kind::FileNotFound, {}}; }
    static GIFProcessingError noFrames() { return {Kind::NoFrames, {}}; }

    Kind kind() const { return m_kind; }
    QString localizedDescription() const;
    DomainError toDomainError() const;

private:
    // The factories for kinds whose message ignores the text pass it empty.
    GIFProcessingError(Kind kind, const QString &text)
        : m_kind(kind)
        , m_text(text)
    {
    }

    Kind m_kind;
    QString m_text;
};
