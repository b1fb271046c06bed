/*
 * Plays audio clips through a pool of OpenAL sources that grows on demand up to kMaxVoices.
 * Starting a clip converts its samples to a 16-bit buffer, or finds the one made earlier, then
 * claims a source and hands the caller a non-zero id. Later calls look the voice up by that id, so
 * an id whose voice has been stopped or reused simply matches nothing. Finished voices are not
 * noticed when they end but collected at the next start. Buffers stay cached until their clip's
 * address is reused or the backend is destroyed.
 */
#include "backends/desktop/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace Desktop {
namespace {

// Sends stderr to /dev/null for its lifetime (single-threaded start-up only).
class QuietStderr {
public:
    QuietStderr() {
        // Text still buffered belongs to the real stderr, so it goes out before the descriptor is
        // swapped.
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (m_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        // After dup2, descriptor 2 refers to /dev/null by itself, so this one is no longer needed.
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        // Anything buffered while quiet must drain into /dev/null before the old descriptor
        // returns, or it would show up afterwards.
        std::fflush(stderr);
        if (m_saved >= 0) {
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

} // namespace

struct OpenALBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    struct Buffer {
        // Weak, so the cache does not keep clips alive. It also tells a new clip from a dead one
        // that had the same address, which the map's pointer key cannot.
        std::weak_ptr<const Engine::AudioClip> clip;
        ALuint id = 0;
    };
    struct Voice {
        ALuint source = 0;
        uint32_t id = 0;           // 0: free
        Engine::AudioClipPtr clip; // keeps the clip (and so its buffer) alive while it plays
        // Value of the running start counter; the smallest one marks the oldest voice.
        uint64_t started = 0;
    };
    std::unordered_map<const Engine::AudioClip*, Buffer> buffers;
    std::vector<Voice> voices;
    uint32_t nextId = 0;
    uint64_t starts = 0;
    bool paused = false;

    // Returns the clip's cached buffer or uploads a new one, and 0 if OpenAL reports an error. A
    // failed upload is not cached, so the next start tries again.
    ALuint BufferFor(const Engine::AudioClipPtr& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end() && it->second.clip.lock() == clip) return it->second.id;
        if (it != buffers.end()) {
            // The clip that lived here is gone; nothing plays its buffer any more.
            alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        const std::vector<float>& samples = clip->samples();
        std::vector<int16_t> pcm(samples.size());
        for (size_t i = 0; i < pcm.size(); ++i) {
            // Clamping comes before the scaling because a value past 32767 would not fit in
            // int16_t. So 1.5 becomes 32767, -1 becomes -32767, and NaN becomes silence.
            const float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
            pcm[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
        }
        ALuint id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     clip->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers[clip.get()] = {clip, id};
        return id;
    }

    // AL_INITIAL counts as finished too: such a source is not playing and holds nothing to wait
    // for.
    bool Finished(const Voice& v) const {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        return state == AL_STOPPED || state == AL_INITIAL;
    }

    // Detaching the buffer matters as much as stopping, since OpenAL refuses to delete a buffer
    // that is still attached to a source. The source itself is kept for the next claim.
    void Free(Voice& v) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.id = 0;
        v.clip.reset();
    }

    // Finds a source in order of cost: a free voice, a new source while the pool is below its
    // limit, then the oldest voice, even a looping one. The result still has id 0 until Start
    // fills it in, and the pointer holds only until the vector grows again.
    Voice* Claim() {
        for (Voice& v : voices)
            if (v.id != 0 && !paused && Finished(v)) Free(v);
        for (Voice& v : voices)
            if (v.id == 0) return &v;
        if (static_cast<int>(voices.size()) < kMaxVoices) {
            Voice v;
            alGenSources(1, &v.source);
            if (alGetError() == AL_NO_ERROR) {
                voices.push_back(v);
                return &voices.back();
            }
        }
        // All busy: the oldest voice makes way.
        Voice* oldest = nullptr;
        for (Voice& v : voices)
            if (!oldest || v.started < oldest->started) oldest = &v;
        // The pool can be empty here if not even the first source could be created; the result is
        // then null.
        if (oldest) Free(*oldest);
        return oldest;
    }

    Voice* Find(uint32_t id) {
        if (id == 0) return nullptr;
        for (Voice& v : voices)
            if (v.id == id) return &v;
        return nullptr;
    }
};

OpenALBackend::OpenALBackend() : m(std::make_unique<Impl>()) {}

// Sources go before buffers because an attached buffer cannot be deleted, and both need the
// context. The context is then made non-current before it is destroyed, and the device is closed
// last.
OpenALBackend::~OpenALBackend() {
    for (Impl::Voice& v : m->voices) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& [clip, b] : m->buffers)
        alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    if (m->context) alcDestroyContext(m->context);
    if (m->device) alcCloseDevice(m->device);
}

std::unique_ptr<OpenALBackend> OpenALBackend::Open(std::string* reason) {
    // OpenAL Soft prints its own errors for a missing device; the game says it once, itself.
    // A level set by the user still wins.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    ALCdevice* device = nullptr;
    {
        // ALSA's own complaints about a machine without sound go to stderr, unasked.
        QuietStderr quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        if (reason) *reason = "no sound device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // Undone in reverse order, as no backend object exists yet whose destructor would do it.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (reason) *reason = "the sound device refused a context";
        return nullptr;
    }
    std::unique_ptr<OpenALBackend> b(new OpenALBackend());
    b->m->device = device;
    b->m->context = context;
    alListenerf(AL_GAIN, 1.0f);
    return b;
}

// Returns 0 when nothing was started. The id is assigned only after OpenAL has accepted every
// setting, so a failed start leaves the voice free.
uint32_t OpenALBackend::Start(const Engine::AudioClipPtr& clip, float volume, float pitch, bool loop) {
    if (!clip || clip->sampleCount() == 0 || clip->sampleRate <= 0) return 0;
    const ALuint buffer = m->BufferFor(clip);
    if (!buffer) return 0;
    Impl::Voice* v = m->Claim();
    if (!v) return 0;
    const ALuint s = v->source;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(s, AL_GAIN, std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f);
    alSourcef(s, AL_PITCH, std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 4.0f) : 1.0f);
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Position zero relative to the listener puts the sound right at the listener, so distance
    // does not weaken it.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcePlay(s);
    // A sound started during a pause is held at its beginning and resumes with the others in
    // SetPaused.
    if (m->paused) alSourcePause(s);
    if (alGetError() != AL_NO_ERROR) {
        m->Free(*v);
        return 0;
    }
    // Zero means "no voice", so the counter steps over it when it wraps.
    if (++m->nextId == 0) ++m->nextId;
    v->id = m->nextId;
    v->clip = clip;
    v->started = ++m->starts;
    return v->id;
}

void OpenALBackend::Stop(uint32_t voice) {
    if (Impl::Voice* v = m->Find(voice)) m->Free(*v);
}

void OpenALBackend::SetVolume(uint32_t voice, float volume) {
    if (Impl::Voice* v = m->Find(voice))
        alSourcef(v->source, AL_GAIN, std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f);
}

void OpenALBackend::SetPaused(bool paused) {
    if (paused == m->paused) return;
    m->paused = paused;
    for (Impl::Voice& v : m->voices) {
        if (v.id == 0) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // Only playing sources are paused and only paused ones resumed; playing a stopped source
        // would start its sound again from the beginning.
        if (paused && state == AL_PLAYING) alSourcePause(v.source);
        if (!paused && state == AL_PAUSED) alSourcePlay(v.source);
    }
}

void OpenALBackend::SetMasterVolume(float volume) {
    alListenerf(AL_GAIN, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f);
}

// Paused voices count as well, since they still have sound left. Nothing is freed here, so
// finished voices keep their slot until the next claim.
int OpenALBackend::PlayingVoices() {
    int n = 0;
    for (Impl::Voice& v : m->voices) {
        if (v.id == 0) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) ++n;
    }
    return n;
}

std::string OpenALBackend::DeviceName() const {
    const ALCchar* name = alcGetString(m->device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

} // namespace Desktop
