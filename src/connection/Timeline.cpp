/*
 * Supplies the real timeline as one static instance, with UTC wall-clock time and QTimer single
 * shots bound to a context object.
 */
#include "Timeline.h"

#include <QTimer>

namespace {
class RealTimeline final : public Timeline
{
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }

    void after(std::chrono::milliseconds delay, QObject *context, std::function<void()> action) override
    {
        // With a context object, singleShot drops the call if the context is destroyed first.
        QTimer::singleShot(delay, context, std::move(action));
    }
};
} // namespace

Timeline &Timeline::realTime()
{
    static RealTimeline timeline;
    return timeline;
}
