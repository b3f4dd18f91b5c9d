#pragma once

#include <QObject>

class QCoreApplication;

// A window's update is drawn in the same wake-up as the change that asked for it, not in a wake-up
// of its own a few milliseconds later: a cat shows 30 frames a second, and every wake-up saved is
// saved 30 times. Qt reads the delay from the environment the first time a window asks for an
// update; once that has happened the setting is taken back, so that the programs we start (a
// browser, a mail program, an editor) schedule their updates as they choose.
class ImmediateUpdates : public QObject
{
    Q_OBJECT

public:
    // Before the application object. A delay set in the environment, to compare or to tune, is kept.
    static void apply();
    // Takes the setting back once the first update of any window of `application` is delivered.
    static void withdrawAfterFirstUpdate(QCoreApplication &application);
    // Takes the setting back now.
    static void withdraw();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
