/*
 * Builds the text shown for each kind of GIF failure, and wraps it in a DomainError whose code is
 * the kind's position in the enum.
 */
#include "GIFProcessingError.h"

QString GIFProcessingError::localizedDescription() const
{
    // Only LoadFailed, WriteFailed and CropFailed append their detail text; the other kinds have a
    // fixed message.
    switch (m_kind) {
    case Kind::LoadFailed:
        return QStringLiteral("Failed to load GIF: ") + m_text;
    case Kind::WriteFailed:
        return QStringLiteral("Failed to write GIF: ") + m_text;
    case Kind::CropFailed:
        return QStringLiteral("Failed to crop GIF: ") + m_text;
    case Kind::FileNotFound:
        return QStringLiteral("GIF file not found");
    case Kind::InvalidGIF:
        return QStringLiteral("Invalid GIF format");
    case Kind::NoFrames:
        return QStringLiteral("GIF contains no frames");
    }
    return {};
}

DomainError GIFProcessingError::toDomainError() const
{
    // The code counts from 0: LoadFailed is 0 and NoFrames is 5.
    return {QStringLiteral("GIFProcessingError"), int(m_kind), localizedDescription()};
}
