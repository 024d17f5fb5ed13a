#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/voice_params.h"

namespace plat {

Mixer::Mixer(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 44100), fadeFrames_(std::max(1, rate_ / 200)) {}

int Mixer::add(AudioClipRef clip, float volume, float pitch) {
    if (!clip) return -1;
    double step = double(sanePitch(pitch)) * clip->sampleRate / rate_;
    if (!(step > 0)) return -1;
    long long total = (long long)std::ceil(double(clip->samples.size()) / step);
    float v = saneVolume(volume);
    voices_.push_back({next_, std::move(clip), step, 0, total, v, v});
    return next_++;
}

Mixer::Voice* Mixer::find(int voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

const Mixer::Voice* Mixer::find(int voice) const { return const_cast<Mixer*>(this)->find(voice); }

void Mixer::setVolume(int voice, float volume) {
    if (Voice* v = find(voice)) v->target = saneVolume(volume);
}

void Mixer::stop(int voice) {
    if (Voice* v = find(voice)) v->total = std::min(v->total, v->rendered + fadeFrames_);
}

bool Mixer::isPlaying(int voice) const {
    const Voice* v = find(voice);
    return v && v->rendered < v->total;
}

// Linear interpolation between the clip's samples at the voice's position.
float Mixer::sampleOf(const Voice& v) const {
    const std::vector<float>& s = v.clip->samples;
    double pos = double(v.rendered) * v.step;
    size_t i = size_t(pos);
    if (i >= s.size()) return 0;
    float frac = float(pos - double(i));
    float next = i + 1 < s.size() ? s[i + 1] : 0.f;
    return s[i] + (next - s[i]) * frac;
}

void Mixer::render(float* out, int frames) {
    std::fill(out, out + std::max(0, frames), 0.f);
    float ramp = 1.f / float(fadeFrames_);
    for (Voice& v : voices_) {
        for (int f = 0; f < frames && v.rendered < v.total; ++f) {
            v.gain += std::clamp(v.target - v.gain, -ramp, ramp);
            // The last few milliseconds fade to silence so that no voice ends in a click.
            float fade = std::min(1.f, float(v.total - v.rendered) / float(fadeFrames_ + 1));
            out[f] += sampleOf(v) * v.gain * fade;
            ++v.rendered;
        }
    }
    for (int f = 0; f < frames; ++f) out[f] = softLimit(out[f]);
}

std::vector<AudioClipRef> Mixer::collectFinished() {
    std::vector<AudioClipRef> released;
    auto done = [](const Voice& v) { return v.rendered >= v.total; };
    for (Voice& v : voices_)
        if (done(v)) released.push_back(std::move(v.clip));
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), done), voices_.end());
    return released;
}

// Unity gain below the knee, then a smooth bend that never reaches past
// the ceiling, -1 dBFS: many loud voices together (a merge's chimes over its
// low tone) saturate with headroom left instead of clipping.
float Mixer::softLimit(float x) {
    constexpr float knee = 0.7f;
    float a = std::fabs(x);
    if (a <= knee) return x;
    float bent = knee + (kCeiling - knee) * std::tanh((a - knee) / (kCeiling - knee));
    return std::copysign(std::min(bent, kCeiling), x);
}

}  // namespace plat
