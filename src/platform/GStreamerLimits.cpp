/*
 * Installs, once per process, an emission hook on GstBin's deep-element-added signal. Every
 * element then added to any bin reaches limit. libav decoders get one thread, and queues hold one
 * buffer.
 */
#include "GStreamerLimits.h"

#include <QtGlobal>

#include <gst/gst.h>

#include <cstring>

namespace {
const char *factoryName(GstElement *element)
{
    GstElementFactory *factory = gst_element_get_factory(element);
    // An element without a factory gets an empty name, which matches no rule.
    return factory ? GST_OBJECT_NAME(factory) : "";
}

bool hasProperty(GstElement *element, const char *name)
{
    return g_object_class_find_property(G_OBJECT_GET_CLASS(element), name) != nullptr;
}

void limit(GstElement *element)
{
    const char *factory = factoryName(element);
    // The prefix matches every avdec_ factory. The property is looked up first because setting a
    // property a class lacks only prints a GLib warning.
    if (std::strncmp(factory, "avdec_", 6) == 0 && hasProperty(element, "max-threads"))
        g_object_set(element, "max-threads", GStreamerLimits::DecoderThreads, nullptr);
    else if (std::strcmp(factory, "queue") == 0)
        g_object_set(element, "max-size-buffers", GStreamerLimits::QueuedBuffers, nullptr);
}

// "deep-element-added" reaches every bin above the element; only its own bin acts on it.
gboolean elementAdded(GSignalInvocationHint *, guint count, const GValue *values, gpointer)
{
    // The values are the emitting bin, the sub-bin and the element. The first two are equal only
    // in the bin the element was added to directly, so each element is limited once.
    if (count == 3 && g_value_get_object(&values[0]) == g_value_get_object(&values[1]))
        limit(GST_ELEMENT(g_value_get_object(&values[2])));
    // Returning TRUE keeps the hook installed for later emissions.
    return TRUE;
}
} // namespace

void GStreamerLimits::apply()
{
    // A static local's initialiser runs once, even with concurrent callers, which makes apply
    // idempotent.
    static const bool applied = [] {
        // gst_init comes first so that the bin type and its signal exist; later calls to it do
        // nothing.
        gst_init(nullptr, nullptr);
        const guint signal = g_signal_lookup("deep-element-added", GST_TYPE_BIN);
        g_signal_add_emission_hook(signal, 0, elementAdded, nullptr, nullptr);
        return true;
    }();
    Q_UNUSED(applied)
}
