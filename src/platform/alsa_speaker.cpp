#include "platform/alsa_speaker.h"

#include <alsa/asoundlib.h>

#include <vector>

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

void silentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

class AlsaSpeaker final : public Speaker {
 public:
  ~AlsaSpeaker() override {
    if (pcm_) {
      snd_pcm_drain(pcm_);
      snd_pcm_close(pcm_);
    }
  }
  void toneOn(int hz) override {
    if (!ensureOpen()) return;
    renderer_.setTone(hz);
    active_ = true;
    silentMs_ = 0;
  }
  void toneOff() override {
    renderer_.setTone(0);
    tonesOff_ = true;
  }
  void voiceOn(const std::vector<uint8_t>& bytes) override {
    if (bytes.empty() || !ensureOpen()) return;
    renderer_.setTone(0);
    tonesOff_ = true;
    renderer_.startVoice(bytes);
    active_ = true;
    silentMs_ = 0;
  }
  void voiceOff() override { renderer_.stopVoice(); }
  void advance(int ms) override {
    if (!pcm_ || !active_) return;
    if (toneIsOff() && !renderer_.voicePlaying()) {
      silentMs_ += ms;
      // After half a second of silence the stream is let go; the next tone starts it
      // again with a fresh cushion.
      if (silentMs_ > 500) {
        active_ = false;
        return;
      }
    }
    samples_.clear();
    renderer_.render(ms, samples_);
    write(samples_);
  }

 private:
  bool toneIsOff() const { return tonesOff_; }

  bool ensureOpen() {
    if (pcm_) {
      if (!active_) restart();
      tonesOff_ = false;
      return true;
    }
    if (failed_) return false;
    snd_lib_error_set_handler(silentAlsaErrors);
    if (snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
      pcm_ = nullptr;
      failed_ = true;
      return false;
    }
    if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                           150000) < 0) {
      snd_pcm_close(pcm_);
      pcm_ = nullptr;
      failed_ = true;
      return false;
    }
    restart();
    tonesOff_ = false;
    return true;
  }

  void restart() {
    snd_pcm_prepare(pcm_);
    // A small cushion so a real device does not run dry between two pauses.
    samples_.assign(kRate * kCushionMs / 1000, 0);
    write(samples_);
  }

  void write(const std::vector<short>& s) {
    const short* p = s.data();
    snd_pcm_uframes_t left = s.size();
    while (left > 0) {
      snd_pcm_sframes_t n = snd_pcm_writei(pcm_, p, left);
      if (n < 0) {
        if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) return;
        continue;
      }
      p += n;
      left -= static_cast<snd_pcm_uframes_t>(n);
    }
  }

  static constexpr unsigned kRate = 48000;
  static constexpr unsigned kCushionMs = 30;
  snd_pcm_t* pcm_ = nullptr;
  bool failed_ = false;
  bool active_ = false;
  bool tonesOff_ = true;
  int silentMs_ = 0;
  SquareWaveRenderer renderer_{kRate};
  std::vector<short> samples_;
};

}  // namespace

std::unique_ptr<Speaker> makeAlsaSpeaker() { return std::make_unique<AlsaSpeaker>(); }

}  // namespace qp
