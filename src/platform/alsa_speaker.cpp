// SPDX-License-Identifier: MIT
#include "platform/alsa_speaker.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/job_control.h"

namespace qp {

void SquareWaveRenderer::render(int ms, std::vector<short>& out) {
  // Exact sample count over a run of calls: carry the remainder.
  uint64_t total = static_cast<uint64_t>(ms) * rate_ + fracMs_;
  uint64_t count = total / 1000;
  fracMs_ = total % 1000;
  const double step = hz_ > 0 ? static_cast<double>(hz_) / rate_ : 0;
  for (uint64_t i = 0; i < count; ++i) {
    if (!voice_.empty()) {
      uint64_t bit = voiceOut_ * kTimerClockHz / (static_cast<uint64_t>(kVoiceTimerCount) * rate_);
      if (bit < voice_.size() * 8) {
        bool high = (voice_[bit / 8] >> (7 - bit % 8)) & 1;
        out.push_back(high ? kLevel : 0);
        ++voiceOut_;
        continue;
      }
      voice_.clear();
    }
    if (hz_ > 0) {
      out.push_back(phase_ < 0.5 ? kLevel : static_cast<short>(-kLevel));
      phase_ += step;
      if (phase_ >= 1) phase_ -= 1;
    } else {
      out.push_back(0);
    }
  }
}

void SquareWaveRenderer::startVoice(const std::vector<uint8_t>& bytes) {
  voice_ = bytes;
  voiceOut_ = 0;
}

namespace {

// The program's clock, which stands still while the player is stopped: a device that
// had samples waiting when the user pressed Ctrl-Z has not stalled, and the stream it
// plays goes on from where it was.
uint64_t monotonicMs() { return job::runningMs(); }

void silentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

// The few calls of the sound library the speaker makes, looked up when the first sound
// plays: a player that never sounds never loads it, and one whose library is missing
// is silent, as without a device.
struct AlsaCalls {
  decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
  decltype(&snd_pcm_open) open = nullptr;
  decltype(&snd_pcm_set_params) setParams = nullptr;
  decltype(&snd_pcm_sw_params_malloc) swMalloc = nullptr;
  decltype(&snd_pcm_sw_params_free) swFree = nullptr;
  decltype(&snd_pcm_sw_params_current) swCurrent = nullptr;
  decltype(&snd_pcm_sw_params_set_start_threshold) swSetStartThreshold = nullptr;
  decltype(&snd_pcm_sw_params) swParams = nullptr;
  decltype(&snd_pcm_prepare) prepare = nullptr;
  decltype(&snd_pcm_drop) drop = nullptr;
  decltype(&snd_pcm_drain) drain = nullptr;
  decltype(&snd_pcm_nonblock) nonblock = nullptr;
  decltype(&snd_pcm_writei) writei = nullptr;
  decltype(&snd_pcm_wait) wait = nullptr;
  decltype(&snd_pcm_recover) recover = nullptr;
  decltype(&snd_pcm_close) close = nullptr;

  // False when the library or one of its calls is not there.
  bool load() {
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    // The library stays loaded for the rest of the run: its plugins keep threads and
    // handlers of their own.
    bool all = true;
    auto find = [&](auto& call, const char* name) {
      call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(lib, name));
      all = all && call;
    };
    find(setErrorHandler, "snd_lib_error_set_handler");
    find(open, "snd_pcm_open");
    find(setParams, "snd_pcm_set_params");
    find(swMalloc, "snd_pcm_sw_params_malloc");
    find(swFree, "snd_pcm_sw_params_free");
    find(swCurrent, "snd_pcm_sw_params_current");
    find(swSetStartThreshold, "snd_pcm_sw_params_set_start_threshold");
    find(swParams, "snd_pcm_sw_params");
    find(prepare, "snd_pcm_prepare");
    find(drop, "snd_pcm_drop");
    find(drain, "snd_pcm_drain");
    find(nonblock, "snd_pcm_nonblock");
    find(writei, "snd_pcm_writei");
    find(wait, "snd_pcm_wait");
    find(recover, "snd_pcm_recover");
    find(close, "snd_pcm_close");
    return all;
  }
};

constexpr unsigned kRate = 48000;
// Silence ahead of every stream start, so that a real device does not run dry between
// two pauses; the device starts as soon as it holds this much.
constexpr unsigned kCushionMs = 30;
constexpr unsigned kCushionFrames = kRate * kCushionMs / 1000;
// The device's buffer.
constexpr unsigned kBufferUs = 150000;
// A device that takes no samples for this long (well past its buffer's length) while
// some wait for it is given up for the rest of the run: it would only ever hold the
// sound back, and the player must not wait for it.
constexpr uint64_t kGiveUpMs = 250;
// Opening reads the sound library's configuration and loads its plugins, which on a
// loaded machine alone can take longer than that: an opening gets this long.
constexpr uint64_t kOpenGiveUpMs = 1000;
// How long the end of the run waits for the last sound to play out.
constexpr uint64_t kEndWaitMs = 400;

// What the device thread and the program share. The program only ever queues samples
// and reads the device's state; every call of the sound library, any of which may
// block (a busy device, a plugin writing into a pipe nobody reads), is made by the
// device thread alone.
struct DeviceLink {
  std::mutex m;
  std::condition_variable wake;  // to the device thread: samples, a restart, the end
  std::condition_variable told;  // to the program: opened, failed, finished
  std::vector<short> queue;
  bool restart = false;  // play the queue after a fresh start: drop, prepare, cushion
  bool end = false;
  enum class State { opening, open, failed, finished } state = State::opening;
  bool noLibrary = false;
  // When the thread began the work it is on (opening, or writing samples), and when the
  // device last took samples; 0 while it has nothing to do.
  std::atomic<uint64_t> busySince{0};
  std::atomic<uint64_t> lastTaken{0};
  // The program has given the device up: the thread stops as soon as it can.
  std::atomic<bool> abandoned{false};
};

class DeviceThread {
 public:
  static void run(std::shared_ptr<DeviceLink> link) {
    DeviceThread t(std::move(link));
    t.main();
  }

 private:
  explicit DeviceThread(std::shared_ptr<DeviceLink> link) : link_(std::move(link)) {}

  void main() {
    link_->busySince = monotonicMs();
    const bool loaded = alsa_.load();
    const bool opened = loaded && open();
    {
      std::lock_guard lock(link_->m);
      link_->noLibrary = !loaded;
      link_->state = opened ? DeviceLink::State::open : DeviceLink::State::failed;
    }
    link_->busySince = 0;
    link_->told.notify_all();
    if (!opened) return;

    std::vector<short> batch;
    for (;;) {
      bool restart = false, end = false;
      {
        std::unique_lock lock(link_->m);
        link_->wake.wait(lock, [&] { return !link_->queue.empty() || link_->restart || link_->end; });
        batch.swap(link_->queue);
        link_->queue.clear();
        restart = link_->restart;
        link_->restart = false;
        end = link_->end;
      }
      if (link_->abandoned) return;
      if (!batch.empty()) link_->busySince = monotonicMs();
      if (restart) startAfresh();
      write(batch);
      batch.clear();
      link_->busySince = 0;
      if (end) break;
    }
    // The last sound plays out; the program waits for that only briefly.
    alsa_.nonblock(pcm_, 0);
    alsa_.drain(pcm_);
    alsa_.close(pcm_);
    {
      std::lock_guard lock(link_->m);
      link_->state = DeviceLink::State::finished;
    }
    link_->told.notify_all();
  }

  bool open() {
    alsa_.setErrorHandler(silentAlsaErrors);
    // Not blocking: a busy device answers at once instead of holding the thread.
    if (alsa_.open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
    bool ok = alsa_.setParams(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                              kBufferUs) >= 0;
    // The stream starts once the cushion is in, not when the whole buffer is full:
    // sounds written a few milliseconds at a time (the buzz, short notes) would be held
    // back until then.
    snd_pcm_sw_params_t* sw = nullptr;
    ok = ok && alsa_.swMalloc(&sw) >= 0;
    ok = ok && alsa_.swCurrent(pcm_, sw) >= 0 && alsa_.swSetStartThreshold(pcm_, sw, kCushionFrames) >= 0 &&
         alsa_.swParams(pcm_, sw) >= 0;
    if (sw) alsa_.swFree(sw);
    if (!ok) {
      alsa_.close(pcm_);
      pcm_ = nullptr;
    }
    return ok;
  }

  void startAfresh() {
    alsa_.drop(pcm_);
    alsa_.prepare(pcm_);
    const std::vector<short> cushion(kCushionFrames, 0);
    write(cushion);
  }

  void write(const std::vector<short>& s) {
    const short* p = s.data();
    snd_pcm_uframes_t left = s.size();
    while (left > 0) {
      snd_pcm_sframes_t n = alsa_.writei(pcm_, p, left);
      if (n == -EAGAIN) {
        // The buffer is full: wait for room, a little at a time, so that the end of the
        // run is seen.
        if (link_->abandoned) return;
        alsa_.wait(pcm_, 50);
        continue;
      }
      if (n < 0) {
        // The device ran dry or was suspended: start it again with its cushion.
        if (alsa_.recover(pcm_, static_cast<int>(n), 1) < 0) return;
        const std::vector<short> cushion(kCushionFrames, 0);
        if (n == -EPIPE) write(cushion);
        continue;
      }
      link_->lastTaken = monotonicMs();
      p += n;
      left -= static_cast<snd_pcm_uframes_t>(n);
    }
  }

  std::shared_ptr<DeviceLink> link_;
  AlsaCalls alsa_;
  snd_pcm_t* pcm_ = nullptr;
};

class AlsaSpeaker final : public SoundCard {
 public:
  ~AlsaSpeaker() override {
    if (!link_) return;
    {
      std::lock_guard lock(link_->m);
      link_->end = true;
    }
    link_->wake.notify_all();
    // A device thread that does not finish in time is left behind: the process ends
    // around it.
    std::unique_lock lock(link_->m);
    const bool finished = !givenUp_ && link_->told.wait_for(lock, std::chrono::milliseconds(kEndWaitMs), [&] {
      return link_->state == DeviceLink::State::finished || link_->state == DeviceLink::State::failed;
    });
    lock.unlock();
    if (finished) {
      thread_.join();
    } else {
      link_->abandoned = true;
      thread_.detach();
    }
  }

  void toneOn(int hz) override {
    if (!startSound()) return;
    renderer_.setTone(hz);
    tonesOff_ = false;
  }
  void toneOff() override {
    renderer_.setTone(0);
    tonesOff_ = true;
  }
  void voiceOn(const std::vector<uint8_t>& bytes) override {
    if (bytes.empty() || !startSound()) return;
    renderer_.setTone(0);
    tonesOff_ = true;
    renderer_.startVoice(bytes);
  }
  void voiceOff() override { renderer_.stopVoice(); }

  void advance(int ms) override {
    if (!streaming_ || ms <= 0 || !usable()) return;
    if (tonesOff_ && !renderer_.voicePlaying()) {
      silentMs_ += ms;
      // After half a second of silence the stream is let go; the next sound starts it
      // again with a fresh cushion.
      if (silentMs_ > 500) {
        streaming_ = false;
        return;
      }
    } else {
      silentMs_ = 0;
    }
    samples_.clear();
    renderer_.render(ms, samples_);
    const uint64_t now = monotonicMs();
    playedBy_ = std::max(playedBy_, now) + static_cast<uint64_t>(ms);
    {
      std::lock_guard lock(link_->m);
      link_->queue.insert(link_->queue.end(), samples_.begin(), samples_.end());
    }
    link_->wake.notify_one();
  }

  // The first cue waits for the device to open, as long as a device may take before it
  // is given up: the bell must not ring for a card that is only slow to answer.
  bool working() override {
    if (!link_) startThread();
    if (!usable()) return false;
    {
      std::unique_lock lock(link_->m);
      link_->told.wait_for(lock, std::chrono::milliseconds(kGiveUpMs + 10),
                           [&] { return link_->state != DeviceLink::State::opening; });
    }
    if (!usable()) return false;
    std::lock_guard lock(link_->m);
    return link_->state == DeviceLink::State::open;
  }

  std::string endNotice() const override {
    if (!link_) return {};
    // A device still opening at the end, longer than a device may hold samples, did not
    // take the run's sound either, although its opening had not yet been given up.
    const uint64_t busy = link_->busySince;
    std::lock_guard lock(link_->m);
    const bool stuckOpening = link_->state == DeviceLink::State::opening && busy != 0 &&
                              monotonicMs() > busy + kGiveUpMs;
    if (givenUp_ || stuckOpening) return "the sound device stopped taking sound; the rest of the run was silent";
    if (link_->noLibrary) return "no sound: the sound library (libasound.so.2) could not be loaded";
    return {};
  }

 private:
  void startThread() {
    link_ = std::make_shared<DeviceLink>();
    // The device thread takes no signal: they are the program's, and its wake-up pipe
    // is written from the thread that takes them.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    thread_ = std::thread(DeviceThread::run, link_);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }

  // False once the device has failed to open or has been given up. A device that has
  // held samples (or its opening) longer than it may is given up here, by the program's
  // own clock: the program never waits for the device thread.
  bool usable() {
    if (givenUp_ || failed_) return false;
    const uint64_t busy = link_->busySince;
    if (busy != 0) {
      bool opening;
      {
        std::lock_guard lock(link_->m);
        opening = link_->state == DeviceLink::State::opening;
      }
      const uint64_t since = std::max(busy, static_cast<uint64_t>(link_->lastTaken));
      if (monotonicMs() > since + (opening ? kOpenGiveUpMs : kGiveUpMs)) {
        givenUp_ = true;
        streaming_ = false;
        link_->abandoned = true;
        std::lock_guard lock(link_->m);
        link_->queue.clear();
        return false;
      }
    }
    std::lock_guard lock(link_->m);
    if (link_->state == DeviceLink::State::failed) failed_ = true;
    return !failed_;
  }

  // At the start of a tone or a voice: a stream that has run dry (after a beep as after
  // a tune) or was let go starts afresh, with its cushion, so that the sound is heard
  // as it is asked for.
  bool startSound() {
    if (!link_) startThread();
    if (!usable()) return false;
    if (!streaming_ || monotonicMs() >= playedBy_) {
      std::lock_guard lock(link_->m);
      link_->queue.clear();
      link_->restart = true;
      streaming_ = true;
      playedBy_ = monotonicMs() + kCushionMs;
    }
    silentMs_ = 0;
    return true;
  }

  std::shared_ptr<DeviceLink> link_;
  std::thread thread_;
  bool failed_ = false;
  bool givenUp_ = false;
  bool streaming_ = false;  // samples are being fed to the device
  bool tonesOff_ = true;
  int silentMs_ = 0;
  uint64_t playedBy_ = 0;  // when the device will have played what it was given
  SquareWaveRenderer renderer_{kRate};
  std::vector<short> samples_;
};

}  // namespace

std::unique_ptr<SoundCard> makeAlsaSpeaker() { return std::make_unique<AlsaSpeaker>(); }

}  // namespace qp
