#pragma once
// Text through SDL2_ttf: a font found at run time among Debian's font
// folders, glyph runs rendered once per string and size into white
// textures at the size they are shown, tinted as they are drawn and reused
// while shown (a bounded number of them).
#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/render/tinted_image.h"

typedef struct _TTF_Font TTF_Font;

namespace plat::render {

// Path of an installed TrueType font (bold or regular, falling back to the
// other weight); empty when none of the known fonts is installed.
std::string findFont(bool bold);
// The one line to show when findFont finds nothing.
std::string missingFontMessage();

struct TextStyle {
    float capPx = 16;       // height of the capitals in pixels
    bool bold = false;
    float align = 0.5f;     // 0: anchor at the left edge, 0.5: centre, 1: right edge
    float angleDeg = 0;     // clockwise on screen
    bool shadow = false;    // soft drop shadow under the glyphs
};

class TextPainter {
public:
    static constexpr size_t kMaxRuns = 128;  // textures kept, however many sizes a pulse shows

    explicit TextPainter(SDL_Renderer* r);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool ready() const { return fonts_[0] || fonts_[1]; }
    // Width of the text in pixels at that cap height.
    float width(const std::string& text, float capPx, bool bold);
    // The cap height, at most `capPx`, at which the text is no wider than
    // `maxWidthPx` (no limit when that is 0 or less).
    float fittedCap(const std::string& text, float capPx, bool bold, float maxWidthPx);
    // The anchor's y is the middle of the capitals.
    void draw(const std::string& text, SDL_FPoint anchor, const TextStyle& style, Color32 c);
    void endFrame();  // drops textures not drawn for a while
    size_t cachedRuns() const { return runs_.size(); }
    // Whether the text at that size is drawn from the cache, without making it.
    bool holds(const std::string& text, float capPx, bool bold);

private:
    struct Run {
        std::unique_ptr<TintedImage> image;
        int ascent = 0;
        long long lastUsed = 0;
    };
    TTF_Font* font(bool bold);
    static std::string runKey(const std::string& text, int size, bool bold);
    Run* run(const std::string& text, int size, bool bold);
    int quantize(float capPx, bool bold);
    void dropOldest();

    SDL_Renderer* r_;
    bool bake_;  // a texture per run and colour (see TintedImage)
    TTF_Font* fonts_[2] = {nullptr, nullptr};  // regular, bold
    float capRatio_[2] = {0.73f, 0.73f};       // cap height per point size
    std::map<std::string, Run> runs_;
    long long frame_ = 0;
    bool ttfStarted_ = false;
};

}  // namespace plat::render
