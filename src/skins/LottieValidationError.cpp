/*
 * Turns a validation error into the text the creator shows, and into a DomainError whose code is
 * the kind's enum value.
 */
#include "LottieValidationError.h"

QString LottieValidationError::localizedDescription() const
{
    switch (m_kind) {
    case Kind::LoadFailed:
        // Only LoadFailed appends its stored text.
        return QStringLiteral("Failed to load Lottie animation: ") + m_text;
    case Kind::FileNotFound:
        return QStringLiteral("Lottie file not found");
    case Kind::InvalidJSON:
        return QStringLiteral("Invalid JSON format");
    case Kind::MissingRequiredFields:
        return QStringLiteral("Missing required Lottie animation fields");
    case Kind::UnsupportedVersion:
        return QStringLiteral("Unsupported Lottie version");
    }
    // Reached only for a value outside the enum.
    return {};
}

DomainError LottieValidationError::toDomainError() const
{
    return {QStringLiteral("LottieValidationError"), int(m_kind), localizedDescription()};
}
