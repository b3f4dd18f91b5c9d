#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <memory>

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

    // False when a view could not be made; its message has been printed then.
    bool launch();
    void terminate();

    QQmlApplicationEngine *engine() const { return m_engine.get(); }

private:
    void makeServices();
    void connectServices();
    void connectAnalytics();
    void printStatusLines();
    void startStatusMonitoring();
    bool loadViews();

    const QList<QUrl> m_rootViews;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
