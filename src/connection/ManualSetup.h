#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The texts that users copy to connect by hand: the hook configuration and the dev-container
// mounts. The onboarding sheet and the preferences window show the same ones.
class ManualSetup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString configuration READ configuration CONSTANT)
    Q_PROPERTY(QString devContainerMounts READ devContainerMounts CONSTANT)

public:
    using QObject::QObject;

    static inline const QString ContainerHome = QStringLiteral("/home/vscode");

    static QString configuration();
    // Binds the host user's ~/.purrview and ~/.claude into the home of the container user "vscode",
    // and ~/.claude also at its own path, where the installed hook commands look for the script.
    static QString devContainerMounts();
};
