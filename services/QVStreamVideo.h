#pragma once
// Plays a clip file into an image: the pictures are decoded on the real clock (a paused game
// does not stop a promotion clip), published to the video picture store under a name of
// this player's own, and the image shows them. No sound. A clip that does not open or
// stops decoding is given up quietly and the image keeps its last picture.
#include "platform/runtime/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Image;
class VideoDecoder;
} // namespace Engine

class QVStreamVideo : public Engine::Behaviour {
public:
    // Pictures are scaled down to fit this size (a portrait phone clip at most).
    static constexpr int MAX_WIDTH = 540;
    static constexpr int MAX_HEIGHT = 960;

    Engine::Ref<Engine::Image> m_frameImage;
    std::string m_videoToPlayPath;
    bool m_isPaused = false;
    bool m_firstRun = true;
    bool m_loop = true;

    QVStreamVideo();
    ~QVStreamVideo() override;

    // Opens the clip and shows its first picture; false when it cannot be played.
    bool PlayVideo(const std::string& path, bool loop);
    void Stop();
    // First call starts the clip given in m_videoToPlayPath; later calls pause and resume.
    void PlayPause();
    void Toggle() { PlayPause(); }
    bool IsPlaying() const { return m_decoder != nullptr && !m_isPaused; }
    int FramesShown() const { return m_framesShown; }
    const std::string& PictureName() const { return m_pictureName; }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool ShowNext();

    std::unique_ptr<Engine::VideoDecoder> m_decoder;
    std::vector<uint8_t> m_buffer;
    std::string m_pictureName;
    double m_clock = 0.0;    // seconds played
    double m_nextTime = 0.0; // when the next picture is due
    double m_loopStart = 0.0;
    int m_framesShown = 0;
};
