/*
 * Plays a clip by decoding one picture at a time and publishing it under this player's own name.
 * PlayVideo opens the decoder and shows the first picture; Update then advances m_clock and calls
 * ShowNext when m_nextTime is reached. A null m_decoder means nothing is playing, and ShowNext
 * uses it unchecked, so callers must hold one.
 */
#include "services/QVStreamVideo.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"
#include "platform/services/VideoDecoder.h"
#include "platform/ui/Image.h"

namespace {
int g_players = 0; // names the pictures of each player apart
}

QVStreamVideo::QVStreamVideo() : m_pictureName("QVStreamVideo_" + std::to_string(++g_players)) {}
QVStreamVideo::~QVStreamVideo() = default;

bool QVStreamVideo::PlayVideo(const std::string& path, bool loop) {
    Stop();
    m_videoToPlayPath = path;
    m_loop = loop;
    m_firstRun = false;
    std::string why;
    m_decoder = Engine::VideoDecoder::Open(path, &why, MAX_WIDTH, MAX_HEIGHT);
    if (!m_decoder) {
        Engine::Debug::Log("QVStreamVideo: " + why);
        return false;
    }
    m_clock = m_nextTime = m_loopStart = 0.0;
    m_isPaused = false;
    if (!ShowNext()) {
        Engine::Debug::Log("QVStreamVideo: nothing decodes in " + path);
        m_decoder.reset();
        return false;
    }
    return true;
}

void QVStreamVideo::Stop() {
    m_decoder.reset();
    m_isPaused = false;
}

void QVStreamVideo::PlayPause() {
    // PlayVideo clears m_firstRun, so after a direct PlayVideo the first call here already pauses.
    if (m_firstRun) {
        PlayVideo(m_videoToPlayPath, true);
        return;
    }
    m_isPaused = !m_isPaused;
}

bool QVStreamVideo::ShowNext() {
    double at = 0.0;
    if (!m_decoder->NextFrame(m_buffer, &at)) {
        // A clip that has not yielded one picture is not rewound, as it would only fail again.
        if (!m_loop || m_decoder->framesDecoded() == 0 || !m_decoder->Rewind()) return false;
        m_loopStart = m_clock;
        if (!m_decoder->NextFrame(m_buffer, &at)) return false;
        at = 0.0; // the loop starts over from its first picture
    }
    const int w = m_decoder->width(), h = m_decoder->height();
    Engine::VideoFrames::Publish(m_pictureName, w, h, m_buffer);
    if (Engine::Image* img = m_frameImage.Get())
        img->sprite = Engine::Sprite(Engine::VideoFrames::SpriteName(m_pictureName),
                                     {static_cast<float>(w), static_cast<float>(h)});
    // At 25 pictures a second, a picture at 0.4 s in a loop begun at 10 s makes the next one due
    // at 10.44 s.
    m_nextTime = m_loopStart + at + 1.0 / m_decoder->frameRate();
    ++m_framesShown;
    return true;
}

void QVStreamVideo::Update() {
    if (!m_decoder || m_isPaused) return;
    m_clock += Engine::Time::unscaledDeltaTime();
    // Behind by more than a picture (a slow frame): skip ahead, decoding at most three a frame.
    for (int i = 0; i < 3 && m_clock >= m_nextTime; ++i) {
        if (!ShowNext()) {
            m_decoder.reset();
            return;
        }
    }
    // If the clock is at 5.0 and the next picture was due at 4.2, the clock drops back to 4.2 and
    // the lag is forgotten.
    if (m_clock > m_nextTime) m_clock = m_nextTime; // never run further behind than that
}

void QVStreamVideo::OnDisable() { Stop(); }

// Stop leaves the published picture in place; it goes only with the player.
void QVStreamVideo::OnDestroy() { Engine::VideoFrames::Remove(m_pictureName); }
