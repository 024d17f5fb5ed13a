#include "platform/render/text.h"

#include <SDL2/SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/log.h"
#include "platform/render/bounds_probe.h"
#include "platform/render/render_target.h"

namespace plat::render {
namespace {

// Sizes step by a quarter point: finer than the eye sees, coarse enough that
// a pulsing text comes back to sizes already rendered.
constexpr int kSteps = 4;
constexpr int kMinSize = 4 * kSteps;
constexpr int kMaxSize = 400 * kSteps;
// A run is kept a minute: the score and the title pulse through the same
// sizes at every merge, seconds apart, and rendering one again costs about
// 0.1 ms. The colours baked for it go sooner, as a fade passes.
constexpr long long kKeepFrames = 3600;
constexpr long long kKeepColourFrames = 30;

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const char* const kBold[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
};
const char* const kRegular[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
};

template <size_t N>
std::string firstExisting(const char* const (&paths)[N]) {
    for (const char* p : paths)
        if (exists(p)) return p;
    return {};
}

// The screen box of `box` turned clockwise by `deg` about `pivot`.
SDL_FRect turnedBox(const SDL_FRect& box, SDL_FPoint pivot, float deg) {
    if (deg == 0) return box;
    const float rad = deg * 3.14159265f / 180.f, c = std::cos(rad), s = std::sin(rad);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float u : {box.x, box.x + box.w})
        for (float v : {box.y, box.y + box.h}) {
            const float dx = u - pivot.x, dy = v - pivot.y;
            const float x = pivot.x + dx * c - dy * s, y = pivot.y + dx * s + dy * c;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::string findFont(bool bold) {
    std::string first = bold ? firstExisting(kBold) : firstExisting(kRegular);
    return first.empty() ? (bold ? firstExisting(kRegular) : firstExisting(kBold)) : first;
}

std::string missingFontMessage() {
    return "no TrueType font found under /usr/share/fonts/truetype; install one, e.g. apt-get install "
           "fonts-dejavu-core";
}

TextPainter::TextPainter(SDL_Renderer* r) : r_(r), bake_(softwareRenderer(r)) {
    // SDL_ttf counts its starts: each painter holds the library until it goes.
    if (TTF_Init() != 0) {
        logLine(std::string("text disabled: SDL_ttf failed to start: ") + TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    for (int bold = 0; bold < 2; ++bold) {
        std::string path = findFont(bold != 0);
        if (path.empty()) continue;
        fonts_[bold] = TTF_OpenFont(path.c_str(), 100);
        if (!fonts_[bold]) continue;
        int minx, maxx, miny, maxy, advance;
        if (TTF_GlyphMetrics32(fonts_[bold], 'H', &minx, &maxx, &miny, &maxy, &advance) == 0 && maxy > 0)
            capRatio_[bold] = float(maxy) / 100.f;
    }
    if (!ready()) logLine(missingFontMessage());
}

TextPainter::~TextPainter() {
    runs_.clear();
    for (TTF_Font* f : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextPainter::font(bool bold) { return fonts_[bold ? 1 : 0] ? fonts_[bold ? 1 : 0] : fonts_[bold ? 0 : 1]; }

// Font size for a cap height, in quarter points.
int TextPainter::quantize(float capPx, bool bold) {
    const float pt = capPx / capRatio_[bold ? 1 : 0];
    return std::clamp(int(std::lround(pt * kSteps)), kMinSize, kMaxSize);
}

// Glyphs are rendered once per string and size, in white, at the size they
// are shown, and tinted as they are copied: a colour fade or a shadow makes
// no new texture, and no frame pays for scaling.
std::string TextPainter::runKey(const std::string& text, int size, bool bold) {
    return std::to_string(size) + (bold ? "b:" : "r:") + text;
}

bool TextPainter::holds(const std::string& text, float capPx, bool bold) {
    return runs_.count(runKey(text, quantize(capPx, bold), bold)) > 0;
}

TextPainter::Run* TextPainter::run(const std::string& text, int size, bool bold) {
    const std::string key = runKey(text, size, bold);
    auto it = runs_.find(key);
    if (it != runs_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = font(bold);
    // One point at 72/kSteps dots per inch per step is a fractional point size.
    const unsigned dpi = unsigned(size) * 72u / kSteps;
    if (!f || TTF_SetFontSizeDPI(f, 1, dpi, dpi) != 0) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    Run r{std::make_unique<TintedImage>(r_, *s, bake_), TTF_FontAscent(f), frame_};
    SDL_FreeSurface(s);
    if (!r.image->ok()) return nullptr;
    if (runs_.size() >= kMaxRuns) dropOldest();
    return &runs_.emplace(key, std::move(r)).first->second;
}

void TextPainter::dropOldest() {
    auto oldest = std::min_element(runs_.begin(), runs_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    runs_.erase(oldest);
}

float TextPainter::width(const std::string& text, float capPx, bool bold) {
    Run* r = text.empty() ? nullptr : run(text, quantize(capPx, bold), bold);
    return r ? float(r->image->w()) : 0.f;
}

// Sizes are quantised and glyphs hinted, so a first shrink can still
// overshoot by a little.
float TextPainter::fittedCap(const std::string& text, float capPx, bool bold, float maxWidthPx) {
    if (maxWidthPx <= 0) return capPx;
    for (int pass = 0; pass < 3; ++pass) {
        const float wide = width(text, capPx, bold);
        if (wide <= maxWidthPx) break;
        capPx *= maxWidthPx / wide * (pass ? 0.97f : 1.f);
    }
    return capPx;
}

// The texture lands on whole pixels at its own size, so the copy is the
// same whatever clip it is drawn under and never goes through scaling.
void TextPainter::draw(const std::string& text, SDL_FPoint anchor, const TextStyle& st, Color32 c) {
    if (text.empty() || c.a == 0 || st.capPx < 2) return;
    Run* r = run(text, quantize(st.capPx, st.bold), st.bold);
    if (!r) return;
    const float w = float(r->image->w()), h = float(r->image->h());
    const float fromTop = float(r->ascent) - st.capPx * 0.5f;
    const SDL_FRect dst{std::floor(anchor.x - st.align * w), std::floor(anchor.y - fromTop), w, h};
    const SDL_FPoint pivot{anchor.x - dst.x, anchor.y - dst.y};
    const float drop = std::round(std::max(1.f, st.capPx * 0.07f));
    const SDL_FRect shade{dst.x, dst.y + drop, w, h};
    SDL_FRect reach = turnedBox(dst, anchor, st.angleDeg);
    if (st.shadow) {
        const SDL_FRect below = turnedBox(shade, {anchor.x, anchor.y + drop}, st.angleDeg);
        SDL_UnionFRect(&reach, &below, &reach);
    }
    if (BoundsProbe* probe = BoundsProbe::listening()) {
        probe->add(reach);
        if (st.angleDeg != 0) probe->needsWhole();
        return;
    }
    if (clipMisses(r_, reach)) return;
    if (SDL_Texture* shadow = st.shadow ? r->image->in({0, 0, 0, uint8_t(c.a * 0.35f)}, frame_) : nullptr)
        SDL_RenderCopyExF(r_, shadow, nullptr, &shade, st.angleDeg, &pivot, SDL_FLIP_NONE);
    if (SDL_Texture* glyphs = r->image->in(c, frame_))
        SDL_RenderCopyExF(r_, glyphs, nullptr, &dst, st.angleDeg, &pivot, SDL_FLIP_NONE);
}

void TextPainter::endFrame() {
    ++frame_;
    for (auto it = runs_.begin(); it != runs_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            it = runs_.erase(it);
        } else {
            it->second.image->dropColoursUnusedSince(frame_ - kKeepColourFrames);
            ++it;
        }
    }
}

}  // namespace plat::render
