/*
 * Maps each status to the label and colour the views show; the colours come from SystemColor.
 */
#include "StatusStyle.h"

#include "platform/SystemColor.h"

QString StatusStyle::displayText(ClaudeStatus status)
{
    switch (status) {
    case ClaudeStatus::Idle:
        return QStringLiteral("Ready");
    case ClaudeStatus::Working:
        return QStringLiteral("Working...");
    case ClaudeStatus::NeedsInput:
        return QStringLiteral("Needs Input");
    case ClaudeStatus::Completed:
        return QStringLiteral("Completed!");
    }
    // Reached only for a value outside the four enumerators; it gives an empty text.
    return {};
}

QColor StatusStyle::displayColor(ClaudeStatus status)
{
    switch (status) {
    case ClaudeStatus::Idle:
        return SystemColor::green();
    case ClaudeStatus::Working:
        return SystemColor::blue();
    case ClaudeStatus::NeedsInput:
        return SystemColor::yellow();
    case ClaudeStatus::Completed:
        return SystemColor::purple();
    }
    // The same case gives a default-constructed, invalid QColor.
    return {};
}
