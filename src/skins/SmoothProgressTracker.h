#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Eases a reported progress towards a target: every tick closes 15% of the gap, at least 0.005,
// landing exactly on the target and never moving down by itself. Main thread only.
class SmoothProgressTracker : public QObject
{
    Q_OBJECT

public:
    enum class Stage { Validating, Compressing, Cropping, Finalizing };
    using ProgressHandler = std::function<void(double progress, const QString &stage)>;

    static QString text(Stage stage);

    explicit SmoothProgressTracker(ProgressHandler handler, int tickMilliseconds = 100, QObject *parent = nullptr);

    // Resets to 0 at the validating stage, reports once, and starts ticking.
    void start();
    // A new stage is reported at once, so that a step that ends between two ticks still shows.
    void setTarget(double target, Stage stage);
    void tick();
    // Stops ticking and reports 1.0 with the current stage.
    void stop();

    double currentProgress() const { return m_current; }

private:
    void report();

    QTimer m_timer;
    double m_current = 0;
    double m_target = 0;
    Stage m_stage = Stage::Validating;
    ProgressHandler m_handler;
};
