#include "platform/render/text.h"

#include <SDL2/SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/log.h"

namespace plat::render {
namespace {

constexpr int kMinPx = 4;
constexpr int kMaxPx = 400;
constexpr long long kKeepFrames = 120;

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

}  // namespace

std::string findFont(bool bold) {
    std::string first = bold ? firstExisting(kBold) : firstExisting(kRegular);
    return first.empty() ? (bold ? firstExisting(kRegular) : firstExisting(kBold)) : first;
}

std::string missingFontMessage() {
    return "no TrueType font found under /usr/share/fonts/truetype; install one, e.g. apt-get install "
           "fonts-dejavu-core";
}

TextPainter::TextPainter(SDL_Renderer* r) : r_(r) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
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
    for (auto& [key, run] : runs_) SDL_DestroyTexture(run.tex);
    for (TTF_Font* f : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextPainter::font(bool bold) { return fonts_[bold ? 1 : 0] ? fonts_[bold ? 1 : 0] : fonts_[bold ? 0 : 1]; }

// Point size for a cap height, rounded so that nearby sizes share textures;
// `scale` makes up the difference when drawing.
int TextPainter::quantize(float capPx, bool bold, float& scale) {
    float pt = capPx / capRatio_[bold ? 1 : 0];
    int q = pt < 48 ? int(std::lround(pt)) : 2 * int(std::lround(pt / 2));
    q = std::clamp(q, kMinPx, kMaxPx);
    scale = pt / float(q);
    return q;
}

// Glyphs are rendered in their colour: colour-modulated copies are slow on
// the software renderer. Alpha still comes from the copy.
TextPainter::Run* TextPainter::run(const std::string& text, int px, bool bold, Color32 c) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "%02x%02x%02x", c.r, c.g, c.b);
    std::string key = std::to_string(px) + (bold ? "b" : "r") + colour + ":" + text;
    auto it = runs_.find(key);
    if (it != runs_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = font(bold);
    if (!f || TTF_SetFontSize(f, px) != 0) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
    if (!s) return nullptr;
    Run r;
    r.tex = SDL_CreateTextureFromSurface(r_, s);
    r.w = s->w;
    r.h = s->h;
    r.ascent = TTF_FontAscent(f);
    r.lastUsed = frame_;
    SDL_FreeSurface(s);
    if (!r.tex) return nullptr;
    SDL_SetTextureBlendMode(r.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(r.tex, SDL_ScaleModeLinear);
    return &runs_.emplace(key, r).first->second;
}

float TextPainter::width(const std::string& text, float capPx, bool bold) {
    float scale = 1;
    int px = quantize(capPx, bold, scale);
    Run* r = text.empty() ? nullptr : run(text, px, bold, {255, 255, 255, 255});
    return r ? float(r->w) * scale : 0.f;
}

void TextPainter::draw(const std::string& text, SDL_FPoint anchor, const TextStyle& st, Color32 c) {
    if (text.empty() || c.a == 0 || st.capPx < 2) return;
    float scale = 1;
    int px = quantize(st.capPx, st.bold, scale);
    Run* r = run(text, px, st.bold, c);
    if (!r) return;
    float w = float(r->w) * scale, h = float(r->h) * scale;
    float fromTop = (float(r->ascent) - st.capPx / scale * 0.5f) * scale;
    SDL_FRect dst{anchor.x - st.align * w, anchor.y - fromTop, w, h};
    SDL_FPoint pivot{anchor.x - dst.x, anchor.y - dst.y};
    if (Run* shade = st.shadow ? run(text, px, st.bold, {0, 0, 0, 255}) : nullptr) {
        float drop = std::max(1.f, st.capPx * 0.07f);
        SDL_FRect sh{dst.x, dst.y + drop, w, h};
        SDL_SetTextureAlphaMod(shade->tex, uint8_t(c.a * 0.35f));
        SDL_RenderCopyExF(r_, shade->tex, nullptr, &sh, st.angleDeg, &pivot, SDL_FLIP_NONE);
    }
    SDL_SetTextureAlphaMod(r->tex, c.a);
    SDL_RenderCopyExF(r_, r->tex, nullptr, &dst, st.angleDeg, &pivot, SDL_FLIP_NONE);
}

void TextPainter::endFrame() {
    ++frame_;
    for (auto it = runs_.begin(); it != runs_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.tex);
            it = runs_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace plat::render
