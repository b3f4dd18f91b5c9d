#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The animation a cat shows for one state: its file with the format of that file, decided
// together, so that a player is never handed a file of another format.
struct StateAnimation
{
    Q_GADGET
    QML_VALUE_TYPE(stateAnimation)
    Q_PROPERTY(QString format MEMBER format CONSTANT)
    Q_PROPERTY(QUrl url MEMBER url CONSTANT)

public:
    // The raw value of the file's AnimationFormat: "mp4", "lottie" or "gif".
    QString format;
    QUrl url;

    bool operator==(const StateAnimation &other) const = default;
};

Q_DECLARE_METATYPE(StateAnimation)
