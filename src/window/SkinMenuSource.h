#pragma once

#include "platform/SharedInstance.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Where the cat views find the skin menu that their skin popover shows. The menu belongs to the
// skin gallery, above this area: the application names its view here before it loads the cat views.
class SkinMenuSource : public QObject, public SharedInstance<SkinMenuSource>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)

public:
    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);

Q_SIGNALS:
    void sourceChanged();

private:
    friend class SharedInstance<SkinMenuSource>;
    SkinMenuSource() = default;

    QUrl m_source;
};
