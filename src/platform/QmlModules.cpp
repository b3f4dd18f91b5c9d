#include "QmlModules.h"

#include <QQmlEngine>

namespace QmlModules {

void addTo(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
}

} // namespace QmlModules
