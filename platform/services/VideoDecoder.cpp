/*
 * Decodes a clip's video stream into RGBA pictures through FFmpeg, and keeps the latest picture
 * published under each name. Open sets up demuxer, codec and output size; NextFrame then feeds
 * packets to the codec until ReceiveInto gets a picture out and scales it, and Rewind starts the
 * clip again. The picture store is separate, kept per runtime: the caller passes decoded buffers
 * to Publish, and Find looks them up by plain or sprite name. In the browser build the decoder
 * half is replaced by stubs that refuse each clip.
 */
#include "platform/services/VideoDecoder.h"

#include "platform/runtime/RuntimeLocal.h"

#include "platform/services/FfmpegLibrary.h"

#include <algorithm>
#include <map>

// Sections: decoder | picture store

namespace Engine {

// ---------------------------------------------------------------- decoder

#ifndef __EMSCRIPTEN__
namespace {
// FFmpeg's functions, once Open has found them loaded (nothing below runs before that).
const FfmpegLibrary& Ff() { return *FfmpegLibrary::Get(); }
} // namespace

struct VideoDecoder::Av {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0.0;

    // Each of these calls accepts a null pointer, so Open may give up at any step and leave the
    // clean-up to this destructor.
    ~Av() {
        Ff().sws_freeContext(scaler);
        Ff().av_frame_free(&frame);
        Ff().av_packet_free(&packet);
        Ff().avcodec_free_context(&codec);
        Ff().avformat_close_input(&format);
    }
};

namespace {
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Ff().av_strerror(code, text, sizeof(text));
    return text;
}
} // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& path, std::string* error,
                                                 int maxWidth, int maxHeight) {
    auto fail = [error](std::string why) -> std::unique_ptr<VideoDecoder> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // Has to come first: Ff() dereferences the loaded library, and so does the destructor of Av on
    // every later failure.
    if (std::string why; !FfmpegLibrary::Get(&why)) return fail(why);
    Ff().av_log_set_level(AV_LOG_QUIET); // a broken clip is our answer to give, not FFmpeg's to print
    std::unique_ptr<VideoDecoder> d(new VideoDecoder());
    d->m_av = std::make_unique<Av>();
    Av& av = *d->m_av;
    const std::string file = path.string();
    if (int rc = Ff().avformat_open_input(&av.format, file.c_str(), nullptr, nullptr); rc < 0)
        return fail("cannot open " + file + ": " + AvError(rc));
    if (int rc = Ff().avformat_find_stream_info(av.format, nullptr); rc < 0)
        return fail("no streams in " + file + ": " + AvError(rc));
    const AVCodec* codec = nullptr;
    // Chooses the stream and a decoder for it together, so a clip whose video has no decoder is
    // turned away here too.
    av.stream = Ff().av_find_best_stream(av.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (av.stream < 0 || !codec) return fail("no video in " + file);
    AVStream* stream = av.format->streams[av.stream];
    av.codec = Ff().avcodec_alloc_context3(codec);
    if (!av.codec || Ff().avcodec_parameters_to_context(av.codec, stream->codecpar) < 0)
        return fail("cannot read the video settings of " + file);
    av.codec->thread_count = 1; // the game runs on one thread; small clips need no more
    if (int rc = Ff().avcodec_open2(av.codec, codec, nullptr); rc < 0)
        return fail("cannot decode " + file + ": " + AvError(rc));
    if (av.codec->width <= 0 || av.codec->height <= 0 || av.codec->width > 4096 || av.codec->height > 4096)
        return fail("unusable picture size in " + file);

    int w = av.codec->width, h = av.codec->height;
    // Limits count only when both are positive. One factor keeps the proportions: 1280 x 720 into
    // 640 x 640 gives s = 0.5 and 640 x 360. The floor of 1 matters for thin clips: 4096 x 32 into
    // 64 x 64 would otherwise get height 0.
    if (maxWidth > 0 && maxHeight > 0 && (w > maxWidth || h > maxHeight)) {
        const double s = std::min(static_cast<double>(maxWidth) / w, static_cast<double>(maxHeight) / h);
        w = std::max(1, static_cast<int>(w * s));
        h = std::max(1, static_cast<int>(h * s));
    }
    d->m_width = w;
    d->m_height = h;
    av.timeBase = av_q2d(stream->time_base);
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    // Without a usable rate the default of 25 stays. The clamp also keeps the rate above zero, as
    // ReceiveInto divides by it.
    if (rate.num > 0 && rate.den > 0) d->m_frameRate = std::clamp(av_q2d(rate), 1.0, 240.0);
    // FFmpeg counts this in units of 1 / AV_TIME_BASE, so 2500000 becomes 2.5 seconds; an unknown
    // duration is negative and leaves 0.
    if (av.format->duration > 0) d->m_duration = static_cast<double>(av.format->duration) / AV_TIME_BASE;
    av.packet = Ff().av_packet_alloc();
    av.frame = Ff().av_frame_alloc();
    if (!av.packet || !av.frame) return fail("out of memory");
    return d;
}

bool VideoDecoder::Decodes(const std::filesystem::path& path, std::string* error) {
    // The small limit keeps the converted test picture to at most 64 x 64; Open fills in the error
    // if it fails.
    std::unique_ptr<VideoDecoder> d = Open(path, error, 64, 64);
    if (!d) return false;
    std::vector<uint8_t> rgba;
    if (d->NextFrame(rgba)) return true;
    if (error) *error = "no picture decodes in " + path.string();
    return false;
}

// Defined here because unique_ptr can destroy Av only where its full definition is known.
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::ReceiveInto(std::vector<uint8_t>& rgba, double* seconds) {
    Av& av = *m_av;
    // A negative answer covers "needs more packets", "fully drained" and real errors alike;
    // NextFrame tells them apart by what it does next.
    if (Ff().avcodec_receive_frame(av.codec, av.frame) < 0) return false;
    const AVFrame* f = av.frame;
    // Reuses the scaler while the source size and format stay the same and replaces it when they
    // change mid-clip, so the output keeps the size fixed in Open.
    av.scaler = Ff().sws_getCachedContext(av.scaler, f->width, f->height,
                                          static_cast<AVPixelFormat>(f->format), m_width, m_height,
                                          AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!av.scaler) return false;
    rgba.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4);
    uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {m_width * 4, 0, 0, 0};
    Ff().sws_scale(av.scaler, f->data, f->linesize, 0, f->height, planes, strides);
    if (seconds) {
        // Time comes from the stream when it has one: 1500 in a time base of 1/1000 is 1.5
        // seconds. Otherwise it is worked out from the count, so picture 50 at 25 a second gets
        // 2.0.
        const int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
        *seconds = pts != AV_NOPTS_VALUE ? pts * av.timeBase : m_frames / m_frameRate;
    }
    Ff().av_frame_unref(av.frame);
    ++m_frames;
    return true;
}

bool VideoDecoder::NextFrame(std::vector<uint8_t>& rgba, double* seconds) {
    Av& av = *m_av;
    // A broken stream can feed packets forever without a picture; a clip this size never
    // needs more than a few hundred packets for one.
    for (int packets = 0; packets < 1000; ++packets) {
        // Asked before reading more, because one packet can yield several pictures and the codec
        // may hold some back.
        if (ReceiveInto(rgba, seconds)) return true;
        if (m_drained) return false;
        const int rc = Ff().av_read_frame(av.format, av.packet);
        if (rc < 0) {
            // Reading has ended, but the codec can still hold pictures. Later passes and calls
            // collect them, and the first empty answer with this flag set ends the clip.
            m_drained = true;
            Ff().avcodec_send_packet(av.codec, nullptr); // flush the pictures still held
            continue;
        }
        if (av.packet->stream_index == av.stream) {
            const int sent = Ff().avcodec_send_packet(av.codec, av.packet);
            // A damaged packet is skipped, so one bad spot does not end the clip; other errors do.
            // The packet is released on both paths.
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
                Ff().av_packet_unref(av.packet);
                return false;
            }
        }
        Ff().av_packet_unref(av.packet);
    }
    return false;
}

bool VideoDecoder::Rewind() {
    Av& av = *m_av;
    if (Ff().av_seek_frame(av.format, av.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // Drops pictures held from the old position and takes the codec out of draining, without which
    // it would accept no new packets. A failed seek returns earlier and leaves the state
    // untouched.
    Ff().avcodec_flush_buffers(av.codec);
    m_drained = false;
    return true;
}

#else
// The browser build has no FFmpeg: no clip opens, and the caller shows what it shows without one.
struct VideoDecoder::Av {};

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path&, std::string* error, int, int) {
    if (error) *error = "clips do not play in the browser";
    return nullptr;
}
bool VideoDecoder::Decodes(const std::filesystem::path& path, std::string* error) {
    return Open(path, error) != nullptr;
}
VideoDecoder::~VideoDecoder() = default;
bool VideoDecoder::NextFrame(std::vector<uint8_t>&, double*) { return false; }
bool VideoDecoder::Rewind() { return false; }
#endif

// ---------------------------------------------------------------- picture store

namespace {
struct Pictures {
    // std::less<> lets find take a string_view without building a string first.
    std::map<std::string, VideoPicture, std::less<>> byName;
    uint64_t version = 0;
};
RuntimeLocal<Pictures> g_pictures;

// Both "video:intro" and "intro" give "intro". The result points into the argument and must not
// outlive it.
std::string_view PlainName(std::string_view nameOrSprite) {
    return VideoFrames::IsVideoSprite(nameOrSprite) ? nameOrSprite.substr(VideoFrames::kSpritePrefix.size())
                                                    : nameOrSprite;
}
} // namespace

void VideoFrames::Publish(std::string_view name, int width, int height, std::vector<uint8_t>& rgba) {
    Pictures& p = g_pictures;
    auto it = p.byName.find(PlainName(name));
    if (it == p.byName.end()) it = p.byName.emplace(std::string(PlainName(name)), VideoPicture{}).first;
    VideoPicture& pic = it->second;
    pic.width = width;
    pic.height = height;
    // The swap copies no pixels and hands the caller the previous picture's buffer, which the next
    // NextFrame can fill again.
    pic.rgba.swap(rgba);
    // The counter belongs to the whole store: publishing a, b, a gives 1, 2, 3. A name removed and
    // published again thus gets a new number, not one already used.
    pic.version = ++p.version;
}

// The pointer stays good until that name is removed, as map entries do not move; a later Publish
// changes the picture behind it.
const VideoPicture* VideoFrames::Find(std::string_view nameOrSprite) {
    const Pictures& p = g_pictures;
    auto it = p.byName.find(PlainName(nameOrSprite));
    return it == p.byName.end() ? nullptr : &it->second;
}

void VideoFrames::Remove(std::string_view name) {
    Pictures& p = g_pictures;
    if (auto it = p.byName.find(PlainName(name)); it != p.byName.end()) p.byName.erase(it);
}

} // namespace Engine
