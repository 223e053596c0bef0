// Background clips are made by a single worker thread, in the order they were asked for: the
// game asks for its short effects before its long music, so the sounds needed soonest come
// first, and one worker at a low priority leaves a single-core machine's main thread nearly
// all of its time. The worker stops when FinishBackgroundWork has seen the queue empty, so no
// thread outlives the audio device.

#include "platform/audio/AudioClip.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {
namespace {

// Nice value of the worker: well below the main thread, which renders the frames.
constexpr int WORKER_NICENESS = 10;

void Normalise(AudioSamples& s) {
    s.channels = s.channels == 2 ? 2 : 1;
    s.samples.resize(s.samples.size() - s.samples.size() % static_cast<std::size_t>(s.channels));
}

class Worker final {
  public:
    ~Worker() { Finish(); }

    void Add(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!thread_.joinable())
            thread_ = std::thread([this] { Loop(); });
        wake_.notify_one();
    }

    void Finish() {
        std::thread thread;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            thread = std::move(thread_);
        }
        wake_.notify_one();
        if (thread.joinable())
            thread.join();
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }

  private:
    void Loop() {
        // On Linux the nice value belongs to the thread, so only the worker is lowered.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), WORKER_NICENESS);
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty())
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::thread thread_;
    bool stopping_ = false;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

}  // namespace

AudioClipPtr AudioClip::Create(std::string name, int channels, std::vector<std::int16_t> samples) {
    return std::make_shared<const AudioClip>(std::move(name), channels, std::move(samples));
}

AudioClipPtr AudioClip::CreateInBackground(std::string name, std::function<AudioSamples()> make) {
    auto promise = std::make_shared<std::promise<AudioSamples>>();
    AudioClipPtr clip = std::make_shared<const AudioClip>(std::move(name), promise->get_future());
    TheWorker().Add([promise, make = std::move(make)] {
        try {
            AudioSamples s = make();
            Normalise(s);
            promise->set_value(std::move(s));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
    return clip;
}

void AudioClip::FinishBackgroundWork() {
    TheWorker().Finish();
}

AudioClip::AudioClip(std::string name, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), samples_{channels, std::move(samples)} {
    Normalise(samples_);
}

AudioClip::AudioClip(std::string name, std::shared_future<AudioSamples> pending)
    : name_(std::move(name)), pending_(std::move(pending)) {}

bool AudioClip::isLoaded() const {
    return !pending_.valid() ||
           pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace platform
