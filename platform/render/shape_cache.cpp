#include "platform/render/shape_cache.h"

#include "platform/render/bounds_probe.h"
#include "platform/render/render_target.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

namespace plat::render {
namespace {

// A shape is kept ten seconds: the landing preview's outlines show only
// while the player aims, once a turn, and drawing one again costs a few
// milliseconds on the CPU. The colours baked for it go after a second and
// a half, as a fade passes.
constexpr long long kKeepFrames = 600;
constexpr long long kKeepColourFrames = 90;
constexpr size_t kMaxEntries = 600;
constexpr int kMaxSide = 4096;
constexpr float kMargin = 2;  // room for the edge feather
// Threads beside the caller's for a batch of shapes: one a core takes longer
// to start than the few largest shapes take to draw.
constexpr size_t kMostHelpers = 3;

// Size and turn of the frame to a quarter pixel, and the box it is copied
// into: frames that draw the same pixels share a texture. Two frames a
// quarter pixel apart can need boxes a pixel apart, and a texture copied
// into a box of another size is stretched. The colour is no part of the key:
// a shape is kept white and tinted as it is copied, or on the software
// renderer baked once per colour it is drawn in (see TintedImage).
std::string keyOf(const std::string& id, const Affine& f, int w, int h) {
    char buf[96];
    auto q = [](float v) { return int(std::lround(v * 4)); };
    std::snprintf(buf, sizeof buf, "|%d,%d,%d,%d|%dx%d", q(f.ax.x), q(f.ax.y), q(f.ay.x), q(f.ay.y), w, h);
    return id + buf;
}

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr int kBandRows = 32;  // each copy costs a fixed time: fewer of them against less blending at the edges

// An ARGB8888 surface's pixels, row after row.
std::vector<uint32_t> pixelsOf(const SDL_Surface& s) {
    std::vector<uint32_t> px(size_t(s.w) * size_t(s.h));
    for (int y = 0; y < s.h; ++y)
        std::memcpy(&px[size_t(y) * size_t(s.w)], static_cast<const uint8_t*>(s.pixels) + y * s.pitch, size_t(s.w) * 4);
    return px;
}

// SDL's software rasteriser puts triangle corners on a half-pixel grid, so
// at some sub-pixel sizes and turns a slanted edge's thin fade strip covers
// no pixel centre and the edge comes out hard. Drawn at twice the size and
// averaged down, every edge keeps its fade. Large upright shapes (panels,
// walls) have straight edges along the pixel grid and cost the most to draw
// four times over: they are drawn once.
constexpr int kSamples = 2;
constexpr int kLargestUpright = 96 * 96;

int samplesFor(const Affine& f, int w, int h) {
    const bool turned = std::fabs(f.ax.y) > 0.01f || std::fabs(f.ay.x) > 0.01f;
    return turned || w * h <= kLargestUpright ? kSamples : 1;
}

// Each pixel of `out` gets the mean alpha of its k x k block of `samples`
// (rows of `out->w * k`), in white.
void averageDown(const std::vector<uint32_t>& samples, int k, SDL_Surface& out) {
    const size_t stride = size_t(out.w) * size_t(k);
    for (int y = 0; y < out.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out.pixels) + y * out.pitch);
        for (int x = 0; x < out.w; ++x) {
            uint32_t alpha = 0;
            for (int sy = 0; sy < k; ++sy)
                for (int sx = 0; sx < k; ++sx) alpha += samples[size_t(y * k + sy) * stride + size_t(x * k + sx)] >> 24;
            row[x] = (alpha + uint32_t(k * k / 2)) / uint32_t(k * k) << 24 | 0xFFFFFFu;
        }
    }
}

// The shape in white on a transparent `w` x `h` surface, centred; null if
// SDL cannot make one.
SDL_Surface* drawnWhite(const Affine& frame, int w, int h, const ShapeCache::Paint& paint) {
    const int samples = samplesFor(frame, w, h), bw = w * samples, bh = h * samples;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* big = out && samples > 1 ? SDL_CreateRGBSurfaceWithFormat(0, bw, bh, 32, SDL_PIXELFORMAT_ARGB8888) : out;
    SDL_Renderer* cpu = big ? SDL_CreateSoftwareRenderer(big) : nullptr;
    if (cpu) {
        SDL_SetRenderDrawBlendMode(cpu, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(cpu, 255, 255, 255, 0);
        SDL_RenderClear(cpu);
        const float k = float(samples);
        const Affine local{{float(bw) / 2, float(bh) / 2}, {frame.ax.x * k, frame.ax.y * k}, {frame.ay.x * k, frame.ay.y * k}};
        Canvas canvas(cpu);
        paint(canvas, local, kWhite);
        SDL_RenderFlush(cpu);
        SDL_DestroyRenderer(cpu);
        if (big != out) averageDown(pixelsOf(*big), samples, *out);
    }
    if (big && big != out) SDL_FreeSurface(big);
    if (out && !cpu) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

}  // namespace

ShapeCache::ShapeCache(SDL_Renderer* r) : ShapeCache(r, softwareRenderer(r)) {}

ShapeCache::ShapeCache(SDL_Renderer* r, bool bake)
    : r_(r), bake_(bake), ring_(softwareRenderer(r) ? std::make_unique<RingImage>(r) : nullptr) {}

ShapeCache::~ShapeCache() = default;

void ShapeCache::draw(const std::string& id, const Affine& frame, float halfW, float halfH, Color32 c,
                      const Paint& paint) {
    copy(id, frame, halfW, halfH, c, paint, false);
}

void ShapeCache::addLight(const std::string& id, const Affine& frame, float halfW, float halfH, Color32 c,
                          const Paint& paint) {
    copy(id, frame, halfW, halfH, c, paint, true);
}

bool ShapeCache::addRing(SDL_FPoint centre, float outer, float inner, Color32 c) {
    if (!ring_) return false;
    if (BoundsProbe* probe = BoundsProbe::listening()) {
        probe->add(RingImage::box(centre, outer));
        return true;
    }
    return wanted_ || ring_->add(centre, outer, inner, c);
}

void ShapeCache::copy(const std::string& id, const Affine& frame, float halfW, float halfH, Color32 c,
                      const Paint& paint, bool light) {
    if (c.a == 0) return;
    const int w = int(std::ceil(2 * (halfW + kMargin))), h = int(std::ceil(2 * (halfH + kMargin)));
    const bool keepable = w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide;
    const SDL_Rect dst{int(std::lround(frame.origin.x - float(w) / 2)), int(std::lround(frame.origin.y - float(h) / 2)),
                       w, h};
    if (wanted_) return want(keyOf(id, frame, w, h), frame, w, h, keepable, paint);
    BoundsProbe* probe = BoundsProbe::listening();
    if (probe && keepable) return probe->add(SDL_FRect{float(dst.x), float(dst.y), float(w), float(h)});
    Entry* e = nullptr;
    if (keepable) {
        const std::string key = keyOf(id, frame, w, h);
        auto it = entries_.find(key);
        e = it != entries_.end() ? &it->second : make(key, frame, w, h, paint);
    }
    if (!e) {  // too big to keep, or no texture: draw it in place
        Canvas direct(r_, light ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        paint(direct, frame, c);
        return;
    }
    e->lastUsed = frame_;
    if (clipMisses(r_, SDL_FRect{float(dst.x), float(dst.y), float(w), float(h)})) return;  // bakes no colour
    SDL_Texture* tex = light ? e->image->added(c) : e->image->in(c, frame_);
    if (!tex) return;
    if (light || e->bands.empty()) {
        SDL_RenderCopy(r_, tex, nullptr, &dst);
        return;
    }
    copyInBands(*e, tex, dst, c);
}

// Unscaled pieces of the copy blend each pixel as the whole copy would; a
// solid pixel of an opaque colour is that very colour, which a plain copy
// of the baked texture writes without blending. (SDL's fill would write it
// too, but with streaming stores: each row's partial cache lines go out to
// memory and the blends that follow read them back, which made the fill
// the costliest part of the frame.)
void ShapeCache::copyInBands(const Entry& e, SDL_Texture* tex, const SDL_Rect& dst, Color32 c) {
    const bool opaque = c.a == 255;
    // Parts outside the clip are left out here: a region drawn again in
    // many small pieces would otherwise queue every band for each piece.
    SDL_Rect clip{};
    SDL_RenderGetClipRect(r_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(r_) == SDL_TRUE;
    const auto shows = [&](const SDL_Rect& to) { return to.w > 0 && (!clipped || SDL_HasIntersection(&to, &clip)); };
    const auto part = [&](const ShapeBand& b, int x0, int x1, SDL_BlendMode mode) {
        const SDL_Rect from{x0, b.y, x1 - x0, b.h}, to{dst.x + x0, dst.y + b.y, x1 - x0, b.h};
        if (!shows(to)) return;
        SDL_SetTextureBlendMode(tex, mode);
        SDL_RenderCopy(r_, tex, &from, &to);
    };
    // The parts never meet, so the edges go first and the middles after:
    // the renderer sets a copy up again whenever the blend mode changes.
    const auto solid = [&](const ShapeBand& b) { return opaque && b.solid1 > b.solid0; };
    for (const ShapeBand& b : e.bands) {
        if (!solid(b)) {
            part(b, b.x0, b.x1, SDL_BLENDMODE_BLEND);
            continue;
        }
        part(b, b.x0, b.solid0, SDL_BLENDMODE_BLEND);
        part(b, b.solid1, b.x1, SDL_BLENDMODE_BLEND);
    }
    for (const ShapeBand& b : e.bands)
        if (solid(b)) part(b, b.solid0, b.solid1, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

// Shapes are drawn on the CPU, into a surface of their own, then handed to
// the renderer as they are: a GPU renderer would switch its target twice for
// each, which costs milliseconds apiece on the first frame.
ShapeCache::Entry* ShapeCache::make(const std::string& key, const Affine& frame, int w, int h, const Paint& paint) {
    return keep(key, drawnWhite(frame, w, h, paint));
}

ShapeCache::Entry* ShapeCache::keep(const std::string& key, SDL_Surface* surface) {
    if (!surface) return nullptr;
    const int w = surface->w, h = surface->h;
    auto image = std::make_unique<TintedImage>(r_, *surface, bake_);
    std::vector<ShapeBand> bands;
    if (bake_) bands = shapeBands(pixelsOf(*surface), w, h, kBandRows);
    SDL_FreeSurface(surface);
    if (!image->ok()) return nullptr;
    return &entries_.emplace(key, Entry{std::move(image), frame_, std::move(bands)}).first->second;
}

void ShapeCache::want(const std::string& key, const Affine& frame, int w, int h, bool keepable, const Paint& paint) {
    const auto named = [&](const Wanted& o) { return o.key == key; };
    if (keepable && !entries_.count(key) && std::none_of(wanted_->begin(), wanted_->end(), named))
        wanted_->push_back({key, frame, w, h, paint});
}

// Each worker takes the next shape nobody has taken; the surfaces go to the
// renderer here, on the thread that owns it.
size_t ShapeCache::helperThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 0;  // a page without threads: the shapes are made as they are drawn
#else
    const unsigned cores = std::thread::hardware_concurrency();
    return std::min<size_t>(kMostHelpers, cores > 1 ? cores - 1 : 0);
#endif
}

void ShapeCache::prepare(const std::function<void()>& paints) {
    const size_t helpers = helperThreads();
    if (helpers == 0) return;  // noting them would only paint every item twice
    std::vector<Wanted> wanted;
    {
        BoundsProbe quiet;
        wanted_ = &wanted;
        paints();
        wanted_ = nullptr;
    }
    if (wanted.empty()) return;
    // The largest first, so that it does not start last: it takes longest.
    std::stable_sort(wanted.begin(), wanted.end(), [](const Wanted& a, const Wanted& b) { return a.w * a.h > b.w * b.h; });
    std::vector<SDL_Surface*> drawn(wanted.size(), nullptr);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next++) < wanted.size();)
            drawn[i] = drawnWhite(wanted[i].frame, wanted[i].w, wanted[i].h, wanted[i].paint);
    };
    std::vector<std::thread> workers;
    try {
        while (workers.size() < std::min(helpers, wanted.size() - 1)) workers.emplace_back(work);
    } catch (const std::system_error&) {  // no threads here (a browser page): this thread draws them all
    }
    work();
    for (std::thread& t : workers) t.join();
    for (size_t i = 0; i < wanted.size(); ++i) keep(wanted[i].key, drawn[i]);
}

void ShapeCache::endFrame() {
    const long long now = frame_++;
    const long long oldest = entries_.size() > kMaxEntries ? now : now - kKeepFrames;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed < oldest) {
            it = entries_.erase(it);
        } else {
            it->second.image->dropColoursUnusedSince(now - kKeepColourFrames);
            ++it;
        }
    }
}

}  // namespace plat::render
