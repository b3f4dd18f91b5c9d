#pragma once

#include <QString>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

// libavfilter, loaded when a video is first filtered rather than with the program: it brings
// thirty libraries of its own, a sixth of what the program would load before its first frame, and
// only an import uses them.
class FilterLibrary
{
public:
    // The library, loaded on the first call; null when it cannot be loaded (see loadError()).
    static const FilterLibrary *load();
    // Why load() gave null.
    static QString loadError();

    decltype(&avfilter_graph_alloc) graphAlloc = nullptr;
    decltype(&avfilter_graph_free) graphFree = nullptr;
    decltype(&avfilter_graph_create_filter) graphCreateFilter = nullptr;
    decltype(&avfilter_graph_parse_ptr) graphParse = nullptr;
    decltype(&avfilter_graph_config) graphConfig = nullptr;
    decltype(&avfilter_get_by_name) filterByName = nullptr;
    decltype(&avfilter_inout_alloc) inOutAlloc = nullptr;
    decltype(&avfilter_inout_free) inOutFree = nullptr;
    decltype(&av_buffersrc_add_frame_flags) sourceAddFrame = nullptr;
    decltype(&av_buffersrc_close) sourceClose = nullptr;
    decltype(&av_buffersink_get_frame) sinkGetFrame = nullptr;
    decltype(&av_buffersink_get_time_base) sinkTimeBase = nullptr;
    decltype(&av_buffersink_get_frame_rate) sinkFrameRate = nullptr;
    decltype(&av_buffersink_get_w) sinkWidth = nullptr;
    decltype(&av_buffersink_get_h) sinkHeight = nullptr;

private:
    FilterLibrary() = default;
    static const FilterLibrary &instance();
    void open();

    QString m_error;
};
