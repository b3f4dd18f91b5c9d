#include "SkinMenuSource.h"

#include <QQmlEngine>

SkinMenuSource &SkinMenuSource::shared()
{
    static SkinMenuSource source;
    return source;
}

SkinMenuSource *SkinMenuSource::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void SkinMenuSource::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
}
