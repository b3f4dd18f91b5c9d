/*
 * Loads libavfilter at run time through QLibrary and fills the function pointers that the header
 * declares. instance() opens it once through a function-local static; load() gives the instance or
 * null, and loadError() gives the first failure's message.
 */
#include "FilterLibrary.h"

#include <QLibrary>

namespace {
template <typename Function>
void resolve(QLibrary &library, Function &function, const char *name, QString &error)
{
    // Every symbol is still looked up after one is missing, but only the first missing name is
    // kept in the error.
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function && error.isEmpty())
        error = QStringLiteral("Could not find %1 in libavfilter").arg(QLatin1String(name));
}
} // namespace

const FilterLibrary *FilterLibrary::load()
{
    const FilterLibrary &library = instance();
    // One missing symbol makes the whole library unusable, not just that function.
    return library.m_error.isEmpty() ? &library : nullptr;
}

QString FilterLibrary::loadError()
{
    return instance().m_error;
}

const FilterLibrary &FilterLibrary::instance()
{
    // Initialised once, even when first calls come on several threads at the same time; a failed
    // load is never retried.
    static const FilterLibrary library = [] {
        FilterLibrary opened;
        opened.open();
        return opened;
    }();
    return library;
}

void FilterLibrary::open()
{
    // The major version built against: its interface is the one the pointers' types describe.
    QLibrary library(QStringLiteral("avfilter"), LIBAVFILTER_VERSION_MAJOR);
    // The QLibrary object is destroyed at the end of open() without unload(), so the library stays
    // loaded and the pointers stay valid.
    if (!library.load()) {
        m_error = QStringLiteral("Could not load libavfilter: %1").arg(library.errorString());
        return;
    }
    resolve(library, graphAlloc, "avfilter_graph_alloc", m_error);
    resolve(library, graphFree, "avfilter_graph_free", m_error);
    resolve(library, graphCreateFilter, "avfilter_graph_create_filter", m_error);
    resolve(library, graphParse, "avfilter_graph_parse_ptr", m_error);
    resolve(library, graphConfig, "avfilter_graph_config", m_error);
    resolve(library, filterByName, "avfilter_get_by_name", m_error);
    resolve(library, inOutAlloc, "avfilter_inout_alloc", m_error);
    resolve(library, inOutFree, "avfilter_inout_free", m_error);
    resolve(library, sourceAddFrame, "av_buffersrc_add_frame_flags", m_error);
    resolve(library, sourceClose, "av_buffersrc_close", m_error);
    resolve(library, sinkGetFrame, "av_buffersink_get_frame", m_error);
    resolve(library, sinkTimeBase, "av_buffersink_get_time_base", m_error);
    resolve(library, sinkFrameRate, "av_buffersink_get_frame_rate", m_error);
    resolve(library, sinkWidth, "av_buffersink_get_w", m_error);
    resolve(library, sinkHeight, "av_buffersink_get_h", m_error);
}
