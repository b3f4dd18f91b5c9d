#pragma once

#include "ClaudeStatus.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How a status shows: "Ready" in green, "Working..." in blue, "Needs Input" in yellow and
// "Completed!" in purple.
class StatusStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static QString displayText(ClaudeStatus status);
    static QColor displayColor(ClaudeStatus status);

    Q_INVOKABLE QString text(Claude::Status status) const { return displayText(status); }
    Q_INVOKABLE QColor color(Claude::Status status) const { return displayColor(status); }
};
