#pragma once
// Short video clips decoded to RGBA pictures (FFmpeg), and the store of the pictures the UI
// shows. A decoder reads one clip's first video stream frame by frame; a clip that cannot be
// opened or decoded answers false, never more. Pictures are published under a name, and an
// image whose sprite is VideoFrames::SpriteName(name) shows the latest one; the renderer
// uploads a picture again only when its version has moved.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class VideoDecoder {
public:
    // Null, with the reason, when the file is no clip the decoder can read. Pictures come out
    // at the clip's size, or scaled down to fit maxWidth x maxHeight (0: no limit).
    static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& path, std::string* error = nullptr,
                                              int maxWidth = 0, int maxHeight = 0);
    // Opens the clip and decodes its first picture: whether it plays at all.
    static bool Decodes(const std::filesystem::path& path, std::string* error = nullptr);

    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    double frameRate() const { return m_frameRate; } // pictures per second (25 when the clip says nothing)
    double duration() const { return m_duration; }   // seconds; 0 when unknown

    // The next picture, width x height RGBA, top row first, and its time in seconds. False
    // at the end of the clip or on a stream that stops decoding.
    bool NextFrame(std::vector<uint8_t>& rgba, double* seconds = nullptr);
    // Back to the first picture; false when the clip cannot seek.
    bool Rewind();
    int framesDecoded() const { return m_frames; }

private:
    VideoDecoder() = default;
    bool ReceiveInto(std::vector<uint8_t>& rgba, double* seconds);

    struct Av;
    std::unique_ptr<Av> m_av;
    int m_width = 0, m_height = 0;
    double m_frameRate = 25.0;
    double m_duration = 0.0;
    int m_frames = 0;
    bool m_drained = false;
};

struct VideoPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // top row first
    uint64_t version = 0;      // moves with every published picture
};

class VideoFrames {
public:
    static constexpr std::string_view kSpritePrefix = "video:";
    static std::string SpriteName(std::string_view name) {
        return std::string(kSpritePrefix) + std::string(name);
    }
    static bool IsVideoSprite(std::string_view sprite) {
        return sprite.substr(0, kSpritePrefix.size()) == kSpritePrefix;
    }

    // Takes the picture (rgba is moved from) under `name`.
    static void Publish(std::string_view name, int width, int height, std::vector<uint8_t>& rgba);
    // The picture for a sprite name or a plain name; null when none was published.
    static const VideoPicture* Find(std::string_view nameOrSprite);
    static void Remove(std::string_view name);
};

} // namespace Engine
