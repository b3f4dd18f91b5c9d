#pragma once

#include "OnboardingReason.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

class OnboardingController;
class QQmlEngine;

// Holds the one onboarding window of the application: a new window with a new controller each
// time it is shown, the previous one closed first. Says when a window was closed, however the
// user closed it.
class OnboardingWindowHost : public QObject
{
    Q_OBJECT

public:
    explicit OnboardingWindowHost(QQmlEngine &engine, QObject *parent = nullptr);
    ~OnboardingWindowHost() override;

    // False when the window could not be made; its errors have been printed then.
    bool show(OnboardingReason reason);
    bool isOpen() const { return m_window; }
    QQuickWindow *window() const { return m_window; }
    OnboardingController *controller() const { return m_controller; }

Q_SIGNALS:
    // A window was closed: by "Got it", its close button, Esc or the window manager.
    void closed();

private:
    void dismiss();

    QQmlEngine &m_engine;
    QPointer<QQuickWindow> m_window;
    QPointer<OnboardingController> m_controller;
};
