/*
 * Keeps the skin menu's URL, signalling only on a change.
 */
#include "SkinMenuSource.h"

void SkinMenuSource::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
}
