#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Where a running custom skin import stands: which of the four state files, and how far.
struct ImportProgress
{
    Q_GADGET
    QML_VALUE_TYPE(importProgress)
    Q_PROPERTY(int current MEMBER current CONSTANT)
    Q_PROPERTY(int total MEMBER total CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(int percentage MEMBER percentage CONSTANT)
    Q_PROPERTY(int videoIndex MEMBER videoIndex CONSTANT)

public:
    int current = 0;     // number of the state file being imported, from 1
    int total = 4;
    QString message;
    int percentage = 0;  // progress within the current file, 0 to 100
    int videoIndex = 0;  // the same number as `current`

    bool operator==(const ImportProgress &other) const = default;
};

Q_DECLARE_METATYPE(ImportProgress)
