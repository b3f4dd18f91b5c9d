#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Where the cat views find the skin menu that their skin popover shows. The menu belongs to the
// skin gallery, above this area: the application names its view here before it loads the cat views.
class SkinMenuSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)

public:
    static SkinMenuSource &shared();
    static SkinMenuSource *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);

Q_SIGNALS:
    void sourceChanged();

private:
    SkinMenuSource() = default;

    QUrl m_source;
};
