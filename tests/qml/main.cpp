// The runner of the views' tests: each tst_<View>.qml beside this file, with the project's QML
// modules loaded as the application loads them.
#include "QmlModuleImports.h"
#include "platform/QmlModules.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest>

class QmlTestSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine) { QmlModules::addTo(*engine); }
};

QUICK_TEST_MAIN_WITH_SETUP(PurrviewViews, QmlTestSetup)

#include "main.moc"
