#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Which GIF a cat view plays and whether it animates; the view draws it with GIFPlayerView.
// The owning view sets isPlaying to false when it disappears; only a new file starts it again.
class GIFRenderer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl currentURL READ currentURL NOTIFY currentURLChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying WRITE setIsPlaying NOTIFY isPlayingChanged)

public:
    using QObject::QObject;

    QUrl currentURL() const { return m_currentURL; }
    bool isPlaying() const { return m_isPlaying; }
    void setIsPlaying(bool playing);

    Q_INVOKABLE void load(const QUrl &url);

Q_SIGNALS:
    void currentURLChanged();
    void isPlayingChanged();

private:
    QUrl m_currentURL;
    bool m_isPlaying = true;
};
