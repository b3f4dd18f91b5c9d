#pragma once

#include <QObject>

#include <memory>

class FeedbackWindowController;
class QQmlEngine;
class QQuickWindow;

// Puts the controller's feedback window on screen: made from FeedbackWindow.qml on first use and
// kept, shown, raised and activated on request, closed on request; its closing is handed back.
class FeedbackWindowHost : public QObject
{
    Q_OBJECT

public:
    FeedbackWindowHost(QQmlEngine &engine, FeedbackWindowController &controller, QObject *parent = nullptr);
    ~FeedbackWindowHost() override;

    // Null until first shown.
    QQuickWindow *window() const { return m_window.get(); }

private:
    void show();
    void close();
    bool makeWindow();

    QQmlEngine &m_engine;
    FeedbackWindowController &m_controller;
    std::unique_ptr<QQuickWindow> m_window;
};
