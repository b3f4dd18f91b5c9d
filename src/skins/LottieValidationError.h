/*
 * Holds one of five kinds of Lottie refusal and, for a load failure, its reason text; new
 * instances come from the named factories through the private constructor.
 */
#pragma once

#include "platform/DomainError.h"

#include <QString>

// Why a Lottie file was refused; the description is what the creator shows.
class LottieValidationError
{
public:
    enum class Kind { LoadFailed, FileNotFound, InvalidJSON, MissingRequiredFields, UnsupportedVersion };

    static LottieValidationError loadFailed(const QString &text) { return {Kind::LoadFailed, text}; }
    static LottieValidationError fileNotFound() { return {Kind::FileNotFound, {}}; }
    static LottieValidationError invalidJSON() { return {Kind::InvalidJSON, {}}; }
    static LottieValidationError missingRequiredFields() { return {Kind::MissingRequiredFields, {}}; }

    Kind kind() const { return m_kind; }
    QString localizedDescription() const;
    DomainError toDomainError() const;

    // Two errors are equal when both kind and text match.
    friend bool operator==(const LottieValidationError &, const LottieValidationError &) = default;

private:
    LottieValidationError(Kind kind, const QString &text)
        : m_kind(kind)
        , m_text(text)
    {
    }

    Kind m_kind;
    QString m_text;
};
