#pragma once
// FFmpeg's decoding functions, from its libraries loaded when the first clip opens. They bring
// some hundred and forty other libraries with them (every codec's), which linked in would load
// with every start of the game, headless runs and the save tools included.
#ifndef __EMSCRIPTEN__
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace Engine {

#define QZ_FFMPEG_FUNCTIONS(X)                                                                               \
    X(avformat_open_input)                                                                                   \
    X(avformat_find_stream_info)                                                                             \
    X(avformat_close_input)                                                                                  \
    X(av_find_best_stream)                                                                                   \
    X(av_read_frame)                                                                                         \
    X(av_seek_frame)                                                                                         \
    X(avcodec_alloc_context3)                                                                                \
    X(avcodec_parameters_to_context)                                                                         \
    X(avcodec_open2)                                                                                         \
    X(avcodec_free_context)                                                                                  \
    X(avcodec_send_packet)                                                                                   \
    X(avcodec_receive_frame)                                                                                 \
    X(avcodec_flush_buffers)                                                                                 \
    X(av_packet_alloc)                                                                                       \
    X(av_packet_free)                                                                                        \
    X(av_packet_unref)                                                                                       \
    X(av_frame_alloc)                                                                                        \
    X(av_frame_free)                                                                                         \
    X(av_frame_unref)                                                                                        \
    X(av_strerror)                                                                                           \
    X(av_log_set_level)                                                                                      \
    X(sws_getCachedContext)                                                                                  \
    X(sws_scale)                                                                                             \
    X(sws_freeContext)

struct FfmpegLibrary {
#define QZ_FFMPEG_DECLARE(name) decltype(&::name) name = nullptr;
    QZ_FFMPEG_FUNCTIONS(QZ_FFMPEG_DECLARE)
#undef QZ_FFMPEG_DECLARE

    // The functions, loaded on the first call; null, with the reason, when a library or a
    // function is missing (the clips then do not open, and the game plays on without them).
    static const FfmpegLibrary* Get(std::string* error = nullptr);
};

} // namespace Engine
#endif
