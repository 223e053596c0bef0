// The mixer runs on its own thread; everything here but the post-mix counter is touched only
// from the main thread. Channel 0 is kept for the music and every other channel plays effects;
// we pick the channel ourselves rather than let the mixer do it, so that when all are busy the
// oldest one-shot makes way and a looping voice is cut only as a last resort. Clips are converted
// to the device's format once, on their first play, and the converted chunk is kept until its clip
// is gone and no channel is playing it. Music whose clip is still being made in the background
// waits in `pendingMusic`; an engine system looks at it before every frame and starts it on the
// main thread once the worker has finished, so the mixer never sees a clip before its samples.

#include "platform/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace platform {
namespace {

constexpr int MUSIC_CHANNEL = 0;
constexpr int MUSIC_FADE_IN_MS = 250;

// A clip already in the device's format is played from its own samples; any other is converted
// into `pcm`. Either way Mix_QuickLoad_RAW only points at the bytes, so the chunk holds its clip
// until the chunk is dropped.
struct Chunk {
    AudioClipPtr clip;
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;
};

struct State {
    bool open = false;
    std::string driver;
    int channels = 0;
    int deviceFrequency = 0;
    int deviceChannels = 0;
    Uint16 deviceFormat = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<Chunk>> chunks;
    std::vector<int> channelPlay;  // play id last started on each channel (ids only grow)
    std::vector<bool> channelLoops;
    int nextPlay = 1;
    std::uint64_t musicClip = 0;
    struct PendingMusic {
        AudioClipPtr clip;  // still being made when it was asked for
        float volume = 1;
        bool loop = true;
    } pendingMusic;
    std::vector<PlayRecord> played;
    std::atomic<std::uint64_t> mixedFrames{0};
};

State& S() {
    static State state;
    return state;
}

int ToMixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

void SDLCALL CountMixed(void* udata, Uint8* stream, int len) {
    auto* s = static_cast<State*>(udata);
    const int frameBytes = static_cast<int>(sizeof(Sint16)) * s->deviceChannels;
    if (frameBytes <= 0)
        return;
    std::uint64_t loud = 0;
    for (int offset = 0; offset + frameBytes <= len; offset += frameBytes) {
        for (int c = 0; c < s->deviceChannels; ++c) {
            Sint16 v;
            std::memcpy(&v, stream + offset + c * static_cast<int>(sizeof(Sint16)), sizeof v);
            if (v != 0) {
                ++loud;
                break;
            }
        }
    }
    s->mixedFrames.fetch_add(loud, std::memory_order_relaxed);
}

// ALSA reports a missing sound card on stderr in eight lines of its own before SDL hears of it;
// the one line the game writes says it better. SDL loads ALSA itself, so its error handler is
// reached through the library SDL has already loaded.
extern "C" void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "alsa") != 0)
        return;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(QuietAlsaError);
    dlclose(alsa);
}

// The platform's choice first; if no device opens, the dummy driver, which keeps mixing (and
// timing) the same without a sound card. A forced driver gets no second chance. `fellBack`
// tells the caller that the dummy driver stands in for a missing device.
bool OpenDevice(const AudioOptions& options, std::string& error, bool& fellBack) {
    if (!options.driver.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
    }
    auto tryOpen = [&error]() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        SilenceAlsa();
        if (Mix_OpenAudio(AudioClip::FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
            error = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    };
    bool ok = tryOpen();
    fellBack = false;
    if (!ok && options.driver.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ok = fellBack = tryOpen();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!options.driver.empty())
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return ok;
}

void FreeChunk(Chunk& c) {
    if (c.chunk)
        Mix_FreeChunk(c.chunk);
    c.chunk = nullptr;
}

bool ChunkIsPlaying(const Mix_Chunk* chunk) {
    State& s = S();
    for (int ch = 0; ch < s.channels; ++ch) {
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk)
            return true;
    }
    return false;
}

// Drops the chunks of clips nobody holds any more, once they have finished playing.
void SweepChunks() {
    State& s = S();
    std::erase_if(s.chunks, [](auto& entry) {
        Chunk& c = *entry.second;
        if (c.clip.use_count() > 1 || ChunkIsPlaying(c.chunk))
            return false;
        FreeChunk(c);
        return true;
    });
}

Mix_Chunk* ChunkFor(const AudioClipPtr& clip) {
    State& s = S();
    if (auto it = s.chunks.find(clip->id()); it != s.chunks.end())
        return it->second->chunk;
    SweepChunks();

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()),
                          clip->frequency(), s.deviceFormat, static_cast<Uint8>(s.deviceChannels),
                          s.deviceFrequency) < 0) {
        Log::WarningF("Audio: cannot convert clip '{}': {}", clip->name(), SDL_GetError());
        return nullptr;
    }
    auto entry = std::make_unique<Chunk>();
    entry->clip = clip;
    const auto bytes = std::as_bytes(clip->data());
    const int srcLen = static_cast<int>(bytes.size());
    // The mixer only reads the bytes it is given.
    auto* pcm = const_cast<Uint8*>(reinterpret_cast<const Uint8*>(bytes.data()));
    int len = srcLen;
    if (cvt.needed) {
        entry->pcm.resize(static_cast<std::size_t>(srcLen) *
                          static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(entry->pcm.data(), bytes.data(), bytes.size());
        cvt.buf = entry->pcm.data();
        cvt.len = srcLen;
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::WarningF("Audio: cannot convert clip '{}': {}", clip->name(), SDL_GetError());
            return nullptr;
        }
        len = cvt.len_cvt;
        entry->pcm.resize(static_cast<std::size_t>(len));
        pcm = entry->pcm.data();
    }
    entry->chunk = Mix_QuickLoad_RAW(pcm, static_cast<Uint32>(len));
    if (!entry->chunk) {
        Log::WarningF("Audio: cannot load clip '{}': {}", clip->name(), Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = entry->chunk;
    s.chunks.emplace(clip->id(), std::move(entry));
    return chunk;
}

void Record(const AudioClipPtr& clip, float volume, PlayKind kind) {
    if (!clip)
        return;
    std::vector<PlayRecord>& played = S().played;
    // A game that runs for hours plays sounds without end: keep only the newest records.
    if (played.size() >= Audio::PLAY_RECORD_LIMIT) {
        played.erase(played.begin(),
                     played.begin() + static_cast<std::ptrdiff_t>(Audio::PLAY_RECORD_LIMIT / 2));
    }
    played.push_back(PlayRecord{clip->id(), clip->name(), volume, kind});
}

int StartOn(int channel, Mix_Chunk* chunk, float volume, int loops, int fadeMs) {
    State& s = S();
    Mix_HaltChannel(channel);
    Mix_Volume(channel, ToMixVolume(volume));
    const int got = fadeMs > 0 ? Mix_FadeInChannel(channel, chunk, loops, fadeMs)
                               : Mix_PlayChannel(channel, chunk, loops);
    if (got < 0)
        return Audio::NO_PLAY;
    const int id = s.nextPlay++;
    s.channelPlay[static_cast<std::size_t>(got)] = id;
    s.channelLoops[static_cast<std::size_t>(got)] = loops != 0;
    return id;
}

// A free effect channel, else the oldest one-shot's, else the oldest loop's.
int PickEffectChannel() {
    State& s = S();
    int oldestShot = -1, oldestLoop = -1;
    for (int ch = MUSIC_CHANNEL + 1; ch < s.channels; ++ch) {
        if (!Mix_Playing(ch))
            return ch;
        const auto i = static_cast<std::size_t>(ch);
        int& oldest = s.channelLoops[i] ? oldestLoop : oldestShot;
        if (oldest < 0 || s.channelPlay[i] < s.channelPlay[static_cast<std::size_t>(oldest)]) {
            oldest = ch;
        }
    }
    return oldestShot >= 0 ? oldestShot : oldestLoop;
}

int StartEffect(const AudioClipPtr& clip, float volume, int loops) {
    State& s = S();
    if (!s.open || !clip || clip->frames() == 0)
        return Audio::NO_PLAY;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk)
        return Audio::NO_PLAY;
    const int channel = PickEffectChannel();
    if (channel < 0)
        return Audio::NO_PLAY;
    return StartOn(channel, chunk, volume, loops, 0);
}

int StartMusic(const AudioClipPtr& clip, float volume, bool loop) {
    State& s = S();
    if (clip->frames() == 0)
        return Audio::NO_PLAY;
    if (s.musicClip == clip->id() && Mix_Playing(MUSIC_CHANNEL)) {
        Mix_Volume(MUSIC_CHANNEL, ToMixVolume(volume));
        return s.channelPlay[MUSIC_CHANNEL];
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk)
        return Audio::NO_PLAY;
    s.musicClip = clip->id();
    return StartOn(MUSIC_CHANNEL, chunk, volume, loop ? -1 : 0, MUSIC_FADE_IN_MS);
}

// Hands music made in the background to the mixer at the first frame after it is ready.
class MusicHandOff final : public EngineSystem {
  public:
    void PreFrame() override { Audio::Update(); }
};

void EnsureHandOff() {
    if (Engine::HasCurrent())
        Engine::Current().System<MusicHandOff>();
}

int ChannelOf(int playId) {
    State& s = S();
    if (!s.open || playId == Audio::NO_PLAY)
        return -1;
    for (int ch = 0; ch < s.channels; ++ch) {
        if (s.channelPlay[static_cast<std::size_t>(ch)] == playId && Mix_Playing(ch))
            return ch;
    }
    return -1;
}

}  // namespace

bool Audio::Init(const AudioOptions& options) {
    State& s = S();
    if (s.open)
        return true;
    std::string error;
    bool fellBack = false;
    if (!OpenDevice(options, error, fellBack)) {
        Log::WarningF("Audio: no sound device ({}); the game runs silent", error);
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    s.deviceFrequency = frequency;
    s.deviceFormat = format;
    s.deviceChannels = channels;
    s.channels = Mix_AllocateChannels(std::max(2, options.channels));
    s.channelPlay.assign(static_cast<std::size_t>(s.channels), NO_PLAY);
    s.channelLoops.assign(static_cast<std::size_t>(s.channels), false);
    s.mixedFrames = 0;
    Mix_SetPostMix(CountMixed, &s);
    const char* driver = SDL_GetCurrentAudioDriver();
    s.driver = driver ? driver : "";
    s.open = true;
    EnsureHandOff();
    if (fellBack)
        Log::InfoF("Audio: no sound device ({}); the game runs silent", error);
    else if (s.driver == "dummy")
        Log::Info("Audio: dummy driver, the game runs silent");
    else
        Log::InfoF("Audio: {} driver, {} Hz, {} channels", s.driver, frequency, channels);
    return true;
}

void Audio::Shutdown() {
    State& s = S();
    if (!s.open)
        return;
    AudioClip::FinishBackgroundWork();
    s.pendingMusic = {};
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [id, chunk] : s.chunks)
        FreeChunk(*chunk);
    s.chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
    s.driver.clear();
    s.channels = 0;
    s.channelPlay.clear();
    s.channelLoops.clear();
    s.musicClip = 0;
}

bool Audio::IsOpen() {
    return S().open;
}

std::string Audio::DriverName() {
    return S().driver;
}

int Audio::PlayOneShot(const AudioClipPtr& clip, float volume) {
    Record(clip, volume, PlayKind::OneShot);
    return StartEffect(clip, volume, 0);
}

int Audio::Play(const AudioClipPtr& clip, float volume, bool loop) {
    Record(clip, volume, PlayKind::Voice);
    return StartEffect(clip, volume, loop ? -1 : 0);
}

void Audio::Stop(int playId) {
    const int ch = ChannelOf(playId);
    if (ch >= 0)
        Mix_HaltChannel(ch);
}

bool Audio::IsPlaying(int playId) {
    return ChannelOf(playId) >= 0;
}

void Audio::SetVolume(int playId, float volume) {
    const int ch = ChannelOf(playId);
    if (ch >= 0)
        Mix_Volume(ch, ToMixVolume(volume));
}

int Audio::PlayMusic(const AudioClipPtr& clip, float volume, bool loop) {
    State& s = S();
    Record(clip, volume, PlayKind::Music);
    if (!s.open || !clip)
        return NO_PLAY;
    if (!clip->isLoaded()) {
        s.pendingMusic = {clip, volume, loop};
        EnsureHandOff();
        return NO_PLAY;
    }
    s.pendingMusic = {};
    return StartMusic(clip, volume, loop);
}

void Audio::Update() {
    State& s = S();
    if (!s.pendingMusic.clip || !s.pendingMusic.clip->isLoaded())
        return;
    const State::PendingMusic music = std::exchange(s.pendingMusic, {});
    if (s.open)
        StartMusic(music.clip, music.volume, music.loop);
}

bool Audio::IsMusicPending() {
    return S().pendingMusic.clip != nullptr;
}

void Audio::StopMusic() {
    State& s = S();
    s.musicClip = 0;
    s.pendingMusic = {};
    if (s.open)
        Mix_HaltChannel(MUSIC_CHANNEL);
}

void Audio::SetMusicVolume(float volume) {
    State& s = S();
    if (s.pendingMusic.clip)
        s.pendingMusic.volume = volume;
    if (s.open)
        Mix_Volume(MUSIC_CHANNEL, ToMixVolume(volume));
}

bool Audio::IsMusicPlaying() {
    return S().open && Mix_Playing(MUSIC_CHANNEL) != 0;
}

const std::vector<PlayRecord>& Audio::PlayedForTests() {
    return S().played;
}

void Audio::ResetForTests() {
    State& s = S();
    // Halting takes the mixer's lock, so no buffer with sound in it is still being counted
    // once it returns.
    if (s.open)
        Mix_HaltChannel(-1);
    s.musicClip = 0;
    s.pendingMusic = {};
    s.played.clear();
    s.mixedFrames = 0;
}

std::uint64_t Audio::MixedFramesForTests() {
    return S().mixedFrames.load();
}

}  // namespace platform
