/*
 * Wraps each FFmpeg and libswscale object the import allocates in a unique_ptr whose deleter calls
 * the matching free function, so any early return releases it. Free functions that take a
 * pointer's address receive the deleter's local copy, so they null only that copy.
 */
#pragma once

// Owning handles for the FFmpeg objects of the media import, so that every exit path frees them.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include "FilterLibrary.h"

#include <memory>

namespace MediaHandles {

struct InputFormatDeleter {
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct OutputFormatDeleter {
    void operator()(AVFormatContext *context) const
    {
        // The I/O context is closed only when this output opened one itself; formats flagged
        // AVFMT_NOFILE own no file.
        if (context->pb && !(context->oformat->flags & AVFMT_NOFILE))
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
struct CodecContextDeleter {
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
// Only a loaded libavfilter makes these.
struct FilterGraphDeleter {
    void operator()(AVFilterGraph *graph) const { FilterLibrary::load()->graphFree(&graph); }
};
struct FilterInOutDeleter {
    void operator()(AVFilterInOut *inOut) const { FilterLibrary::load()->inOutFree(&inOut); }
};
// A custom reader's context owns its buffer, which FFmpeg may have replaced meanwhile.
struct IoContextDeleter {
    void operator()(AVIOContext *context) const
    {
        // avio_context_free does not free the buffer, so it is freed first, through the context's
        // current buffer pointer.
        av_freep(&context->buffer);
        avio_context_free(&context);
    }
};
struct ScaleDeleter {
    void operator()(SwsContext *context) const { sws_freeContext(context); }
};

using InputFormat = std::unique_ptr<AVFormatContext, InputFormatDeleter>;
using OutputFormat = std::unique_ptr<AVFormatContext, OutputFormatDeleter>;
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;
using FilterGraph = std::unique_ptr<AVFilterGraph, FilterGraphDeleter>;
using FilterInOut = std::unique_ptr<AVFilterInOut, FilterInOutDeleter>;
using Scale = std::unique_ptr<SwsContext, ScaleDeleter>;
using IoContext = std::unique_ptr<AVIOContext, IoContextDeleter>;

// Null when allocation fails; a null unique_ptr runs no deleter.
inline Frame makeFrame() { return Frame(av_frame_alloc()); }
inline Packet makePacket() { return Packet(av_packet_alloc()); }

} // namespace MediaHandles
