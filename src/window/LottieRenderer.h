#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Which Lottie file a cat view plays; the view draws it with LottiePlayerView.
class LottieRenderer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl currentURL READ currentURL NOTIFY currentURLChanged)

public:
    using QObject::QObject;

    QUrl currentURL() const { return m_currentURL; }
    Q_INVOKABLE void load(const QUrl &url);

Q_SIGNALS:
    void currentURLChanged();

private:
    QUrl m_currentURL;
};
