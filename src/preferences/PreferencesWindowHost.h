#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class PreferencesController;
class QQmlEngine;
class QQuickWindow;

// The preferences window: made on the first request and kept for the life of the application,
// so that its tab, disclosure, copy confirmations and installer survive closing it. Every request
// shows it on the tab asked for and brings it to the front.
class PreferencesWindowHost : public QObject
{
    Q_OBJECT

public:
    explicit PreferencesWindowHost(QQmlEngine &engine, QObject *parent = nullptr);
    ~PreferencesWindowHost() override;

    // "Preferences..." asks for the Installation tab, "Create Custom Skin" for the Skins tab.
    void show(int tab);
    // Shows the Skins tab and opens the custom skin creator on it.
    void openSkinCreator();

    // Nothing until the first show().
    QQuickWindow *window() const { return m_window.get(); }
    PreferencesController *controller() const { return m_controller.get(); }

private:
    bool create(int tab);

    QQmlEngine &m_engine;
    std::unique_ptr<PreferencesController> m_controller;
    std::unique_ptr<QQuickWindow> m_window;
};
