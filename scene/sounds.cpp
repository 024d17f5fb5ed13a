#include "scene/sounds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/random.h"
#include "platform/thread_priority.h"

// Every clip is built from a few soft voices: a sine partial with a short
// attack and an exponential decay, optionally gliding in pitch, plus a touch
// of noise for impacts. Clips end with a release ramp so they never click.
namespace conteudo {
namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.2831853f;
constexpr int kComboSteps = 16;

struct Partial {
    float freq = 440;      // Hz at the start
    float freqEnd = 0;     // Hz at the end of the partial (0: no glide)
    float gain = 1;
    float start = 0;       // seconds into the clip
    float length = 0.3f;   // seconds
    float attack = 0.004f;
    float decay = 6;       // exponential decay rate, 1/s
};

float envelope(const Partial& p, float t) {
    if (t < 0 || t >= p.length) return 0;
    float rise = std::min(1.f, t / p.attack);
    float tail = std::min(1.f, (p.length - t) / 0.012f);  // release ramp
    return rise * tail * std::exp(-p.decay * t);
}

// Low-passed noise burst: the body of an impact.
struct Noise {
    float gain = 0;
    float length = 0;
    float decay = 0;
    uint64_t seed = 0;
};

// What a clip is made of. Its sample count follows from it alone, so the
// clip's length is known before the samples are made.
struct Recipe {
    std::vector<Partial> partials = {};
    std::optional<Noise> noise = std::nullopt;
    float peak = 0.6f;
};

size_t samplesOf(const Recipe& r) {
    size_t n = r.noise ? size_t(int(r.noise->length * kRate)) : 0;
    for (const Partial& p : r.partials) n = std::max(n, size_t(int(p.start * kRate) + int(p.length * kRate)));
    return n;
}

using Samples = std::vector<float>;

void addPartial(Samples& out, const Partial& p) {
    int first = int(p.start * kRate);
    int count = int(p.length * kRate);
    float phase = 0;
    float endFreq = p.freqEnd > 0 ? p.freqEnd : p.freq;
    for (int i = 0; i < count; ++i) {
        float t = float(i) / kRate;
        float f = p.freq + (endFreq - p.freq) * (t / p.length);
        phase += kTwoPi * f / kRate;
        out[size_t(first + i)] += p.gain * envelope(p, t) * std::sin(phase);
    }
}

void addNoise(Samples& out, const Noise& n) {
    plat::Random rng(n.seed);
    int count = int(n.length * kRate);
    Partial shape{.length = n.length, .attack = 0.002f, .decay = n.decay};
    float smooth = 0;
    for (int i = 0; i < count; ++i) {
        float white = float(rng.range(0, 2001) - 1000) / 1000.f;
        smooth += 0.18f * (white - smooth);
        out[size_t(i)] += n.gain * envelope(shape, float(i) / kRate) * smooth;
    }
}

// Scaled so that the loudest sample sits at the recipe's peak.
Samples synthesize(const Recipe& r) {
    Samples samples(samplesOf(r), 0.f);
    for (const Partial& p : r.partials) addPartial(samples, p);
    if (r.noise) addNoise(samples, *r.noise);
    float high = 0;
    for (float s : samples) high = std::max(high, std::fabs(s));
    if (high > 0)
        for (float& s : samples) s *= r.peak / high;
    return samples;
}

// A bell-like note: fundamental and two quieter overtones.
void addBell(Recipe& r, float freq, float start, float length, float gain) {
    r.partials.push_back({.freq = freq, .gain = gain, .start = start, .length = length, .decay = 7});
    r.partials.push_back({.freq = freq * 2.f, .gain = gain * 0.35f, .start = start, .length = length, .decay = 12});
    r.partials.push_back(
        {.freq = freq * 3.01f, .gain = gain * 0.12f, .start = start, .length = length * 0.6f, .decay = 18});
}

// Major pentatonic steps above a root: each combo step sounds one note higher.
float pentatonic(float root, int step) {
    static const int kSemis[5] = {0, 2, 4, 7, 9};
    int semis = 12 * (step / 5) + kSemis[step % 5];
    return root * std::pow(2.f, float(semis) / 12.f);
}

Recipe click(float freq) {
    return {.partials = {{.freq = freq, .freqEnd = freq * 0.6f, .length = 0.06f, .attack = 0.002f, .decay = 45},
                         {.freq = freq * 2.5f, .gain = 0.2f, .length = 0.03f, .attack = 0.001f, .decay = 90}},
            .peak = 0.55f};
}

Recipe impact(int i) {
    float base = 150.f + 35.f * float(i);
    return {.partials = {{.freq = base * 1.6f, .freqEnd = base, .length = 0.14f, .attack = 0.002f, .decay = 30}},
            .noise = Noise{.gain = 0.5f, .length = 0.09f, .decay = 55, .seed = uint64_t(11 + i)},
            .peak = 0.6f};
}

Recipe mergeTone(int step) {
    Recipe r;
    float f = pentatonic(523.25f, step);
    addBell(r, f, 0, 0.42f, 1.0f);
    addBell(r, f * 1.5f, 0.06f, 0.36f, 0.45f);  // a fifth above, slightly late: a bright lift
    return r;
}

Recipe lowTone(int step) {
    float f = pentatonic(98.f, step);
    return {.partials = {{.freq = f, .length = 0.5f, .attack = 0.01f, .decay = 5},
                         {.freq = f * 2.f, .gain = 0.3f, .length = 0.35f, .attack = 0.01f, .decay = 9}}};
}

Recipe arpeggio(std::initializer_list<float> notes, float gap, float noteLength, float peak) {
    Recipe r{.peak = peak};
    float start = 0;
    for (float f : notes) {
        addBell(r, f, start, noteLength, 1.f);
        start += gap;
    }
    return r;
}

Recipe newPiece() {
    return {.partials = {{.freq = 380, .freqEnd = 760, .length = 0.16f, .attack = 0.006f, .decay = 14},
                         {.freq = 760, .freqEnd = 1520, .gain = 0.15f, .length = 0.12f, .attack = 0.006f, .decay = 20}},
            .peak = 0.45f};
}

Recipe error() {
    Recipe r{.peak = 0.55f};
    for (int i = 0; i < 2; ++i) {
        float f = i == 0 ? 330.f : 262.f;
        float at = 0.15f * float(i);
        r.partials.push_back({.freq = f, .gain = 1, .start = at, .length = 0.16f, .attack = 0.006f, .decay = 8});
        r.partials.push_back(
            {.freq = f * 3, .gain = 0.25f, .start = at, .length = 0.16f, .attack = 0.006f, .decay = 12});
    }
    return r;
}

// Names every clip of the set and says how it is made; `make` decides when.
template <class Make>
Sons build(Make make) {
    Sons s;
    s.clique = make("clique", click(1300));
    s.clique1 = make("clique1", click(820));
    for (int i = 0; i < 4; ++i) s.colisao.push_back(make("colisao" + std::to_string(i), impact(i)));
    for (int i = 0; i < kComboSteps; ++i) {
        s.juncao.push_back(make("juncao" + std::to_string(i), mergeTone(i)));
        s.grave.push_back(make("grave" + std::to_string(i), lowTone(i)));
    }
    s.novaPeca = make("novaPeca", newPiece());
    s.botaoRecompensa = make("botaoRecompensa", arpeggio({1318.5f, 1975.5f}, 0.08f, 0.25f, 0.45f));
    s.recompensa = make("recompensa", arpeggio({523.25f, 659.25f, 783.99f, 1046.5f}, 0.09f, 0.28f, 0.6f));
    s.erro = make("erro", error());
    s.fimDeJogo = make("fimDeJogo", arpeggio({587.33f, 493.88f, 392.f, 293.66f}, 0.16f, 0.4f, 0.6f));
    s.fimDeJogoMelhor =
        make("fimDeJogoMelhor", arpeggio({523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f}, 0.11f, 0.42f, 0.6f));
    return s;
}

// The clips are handed out at once as named shells that already know their
// length; once started, the worker makes each one's samples and then raises
// the flag they share. Declared last, the worker is joined before the
// shells go.
class Synthesis {
public:
    Synthesis() : made_(std::make_shared<std::atomic<bool>>(false)) {
        sons_ = build([this](std::string name, Recipe recipe) {
            auto shell = std::make_shared<plat::AudioClip>();
            shell->name = std::move(name);
            shell->sampleRate = kRate;
            shell->declaredSamples = samplesOf(recipe);
            shell->made = made_;
            pending_.push_back({shell, std::move(recipe)});
            return plat::AudioClipRef(shell);
        });
    }
    // A run that never started the worker (a window closed before its first
    // frame) makes no sounds just to quit.
    ~Synthesis() { juntar(); }
    const Sons& sons() const { return sons_; }
    void comecar() {
        std::call_once(started_, [this] {
            try {
                worker_ = std::thread([this] {
                    plat::lowerThisThreadsPriority();  // the frames come first
                    fazer();
                });
            } catch (const std::system_error&) {
                fazer();  // no threads here (a browser page): made now
            }
        });
    }
    void esperar() {
        comecar();
        juntar();
    }

private:
    void juntar() {
        std::call_once(joined_, [this] {
            if (worker_.joinable()) worker_.join();
        });
    }
    void fazer() {
        for (auto& [shell, recipe] : pending_) shell->samples = synthesize(recipe);
        made_->store(true, std::memory_order_release);
    }

    std::shared_ptr<std::atomic<bool>> made_;
    Sons sons_;
    std::vector<std::pair<std::shared_ptr<plat::AudioClip>, Recipe>> pending_;
    std::once_flag started_, joined_;
    std::thread worker_;
};

Synthesis& synthesis() {
    static Synthesis s;
    return s;
}

}  // namespace

const Sons& sons() { return synthesis().sons(); }

void comecarSons() { synthesis().comecar(); }

void esperarSons() { synthesis().esperar(); }

}  // namespace conteudo
