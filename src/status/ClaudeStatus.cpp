/*
 * Converts a session status to and from its raw text. rawValue gives each case its fixed string,
 * and statusFromRawValue passes all four cases to caseFromRawValue.
 */
#include "ClaudeStatus.h"

#include "platform/RawValue.h"

namespace Claude {
std::optional<Status> statusFromRawValue(const QString &text)
{
    return caseFromRawValue(text, {Status::Idle, Status::Working, Status::NeedsInput, Status::Completed});
}

QString rawValue(Status status)
{
    switch (status) {
    case Status::Idle:
        return QStringLiteral("idle");
    case Status::Working:
        return QStringLiteral("working");
    case Status::NeedsInput:
        return QStringLiteral("needs_input");
    case Status::Completed:
        return QStringLiteral("completed");
    }
    // Reached only with a value outside the four cases, and then returns empty text.
    return {};
}
} // namespace Claude
