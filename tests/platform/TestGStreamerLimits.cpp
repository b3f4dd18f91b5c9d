#include "GStreamerLimits.h"

#include <QTest>

#include <gst/gst.h>

// Elements added at any depth of a pipeline, as a player's decoding bins add theirs, get the limits.
class TestGStreamerLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { GStreamerLimits::apply(); }
    void limitsDecodersAndQueuesAtAnyDepth();
};

namespace {
int intProperty(GstElement *element, const char *name)
{
    gint value = -1;
    g_object_get(element, name, &value, nullptr);
    return value;
}

guint uintProperty(GstElement *element, const char *name)
{
    guint value = 0;
    g_object_get(element, name, &value, nullptr);
    return value;
}
} // namespace

void TestGStreamerLimits::limitsDecodersAndQueuesAtAnyDepth()
{
    GstElement *pipeline = gst_pipeline_new(nullptr);
    GstElement *inner = gst_bin_new(nullptr);
    gst_bin_add(GST_BIN(pipeline), inner);
    GstElement *decoder = gst_element_factory_make("avdec_h264", nullptr);
    GstElement *nestedQueue = gst_element_factory_make("queue", nullptr);
    GstElement *queue = gst_element_factory_make("queue", nullptr);
    QVERIFY2(decoder, "the GStreamer libav plugin is not installed");
    gst_bin_add_many(GST_BIN(inner), decoder, nestedQueue, nullptr);
    gst_bin_add(GST_BIN(pipeline), queue);

    QCOMPARE(intProperty(decoder, "max-threads"), GStreamerLimits::DecoderThreads);
    QCOMPARE(uintProperty(nestedQueue, "max-size-buffers"), GStreamerLimits::QueuedBuffers);
    QCOMPARE(uintProperty(queue, "max-size-buffers"), GStreamerLimits::QueuedBuffers);
    // A queue still lets through a second of pictures by time: only the count is limited.
    QCOMPARE(uintProperty(queue, "max-size-bytes"), 10u * 1024 * 1024);

    gst_object_unref(pipeline);
}

QTEST_GUILESS_MAIN(TestGStreamerLimits)
#include "TestGStreamerLimits.moc"
