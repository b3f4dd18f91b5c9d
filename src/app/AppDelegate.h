#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <memory>

class ApplicationShell;
class ApplicationWindows;
class PreferencesWindowHost;
class QQmlApplicationEngine;

// The composition root. At launch it makes the shared services in order, connects their signals
// to each other and to the usage-analytics client (the one place that turns them into events),
// starts watching the status and loads the views. Lower areas know nothing of each other beyond
// what they include; everything they tell the world goes through here.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    // `rootViews`: the QML files made at launch, in order.
    explicit AppDelegate(QList<QUrl> rootViews = {}, QObject *parent = nullptr);
    ~AppDelegate() override;

    // The services and the root views alone, printing each applied status. False when a view
    // could not be made; its message has been printed then.
    bool launch();
    // The whole application: the services, then the tray, the floating panel and the windows
    // they ask for, all in one engine. The shell starts the status watching in its own order.
    bool launchApplication();
    void terminate();

    QQmlApplicationEngine *engine() const { return m_engine.get(); }
    // Nothing until launchApplication().
    ApplicationShell *shell() const { return m_shell.get(); }
    ApplicationWindows *windows() const { return m_windows.get(); }
    PreferencesWindowHost *preferencesWindow() const { return m_preferencesWindow.get(); }

private:
    void prepareServices();
    void makeServices();
    void connectServices();
    void connectAnalytics();
    void printStatusLines();
    void startStatusMonitoring();
    bool loadViews();
    void makeEngine();
    void makeShell();

    const QList<QUrl> m_rootViews;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // The windows bind to the engine: declared after it, they go first.
    std::unique_ptr<PreferencesWindowHost> m_preferencesWindow;
    std::unique_ptr<ApplicationWindows> m_windows;
    std::unique_ptr<ApplicationShell> m_shell;
};
