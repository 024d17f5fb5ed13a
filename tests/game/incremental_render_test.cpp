// The window draws only what changed since its last frame. Over a scripted
// game (pieces launched, falling, landing, merging with their sparks, shock
// wave and colour pulse, the pause screen coming and going), every frame
// drawn that way must equal a whole redraw pixel for pixel, and a board at
// rest must draw nothing.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/turn_fixture.h"
#include "platform/render/scene_renderer.h"
#include "rules/search_calls.h"
#include "support/game_fixture.h"

namespace {

using vantorel::test::GameHarness;
using vantorel::test::Obj;
using vantorel::test::TurnTest;

// A software renderer over its own surface, as the headless screenshots use;
// or drawing into a target texture kept between frames, as the window does
// (switching targets on the way, for new cached shapes, must not lose the
// clip of the kept frame).
class Surface {
public:
    Surface(int w, int h, bool keptFrame)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr),
          frame_(renderer_ && keptFrame
                     ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                     : nullptr),
          scene_(renderer_ && keptFrame == (frame_ != nullptr) ? std::make_unique<plat::SceneRenderer>(renderer_)
                                                               : nullptr) {}
    ~Surface() {
        scene_.reset();
        if (frame_) SDL_DestroyTexture(frame_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool ok() const { return scene_ != nullptr; }
    bool drawChanges(plat::Engine& e) {
        SDL_SetRenderTarget(renderer_, frame_);
        return readBack(scene_->drawChanges(e.scene(), e.mainCamera()));
    }
    void draw(plat::Engine& e) {
        SDL_SetRenderTarget(renderer_, frame_);
        scene_->draw(e.scene(), e.mainCamera());
        readBack(true);
    }
    // How many pixels differ, and the box around them.
    std::string diff(const Surface& o) const {
        int x0 = surface_->w, y0 = surface_->h, x1 = -1, y1 = -1, n = 0;
        for (int y = 0; y < surface_->h; ++y)
            for (int x = 0; x < surface_->w; ++x) {
                if (pixel(x, y) == o.pixel(x, y)) continue;
                ++n;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        return std::to_string(n) + " pixels in (" + std::to_string(x0) + ", " + std::to_string(y0) + ") - (" +
               std::to_string(x1) + ", " + std::to_string(y1) + ")";
    }
    bool operator==(const Surface& o) const { return pixels_ == o.pixels_; }
    // Whether the columns within `width` of either side all hold `c`.
    bool barsAre(int width, uint32_t c) const {
        for (int y = 0; y < surface_->h; ++y)
            for (int x = 0; x < width; ++x)
                if (pixel(x, y) != c || pixel(surface_->w - 1 - x, y) != c) return false;
        return true;
    }

private:
    bool readBack(bool changed) {
        pixels_.assign(size_t(surface_->w) * size_t(surface_->h), 0);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), surface_->w * 4);
        SDL_SetRenderTarget(renderer_, nullptr);
        return changed;
    }
    uint32_t pixel(int x, int y) const { return pixels_[size_t(y) * size_t(surface_->w) + size_t(x)]; }
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    SDL_Texture* frame_;
    std::unique_ptr<plat::SceneRenderer> scene_;
    std::vector<uint32_t> pixels_;
};

constexpr uint32_t kBars = 0xFF06070C;  // what lies beside a 9:16 view

// Each frame drawn where it changed, and whole on a screen of its own.
struct BothWays {
    BothWays(int w = 270, int h = 480) : changes(w, h, true), whole(w, h, false) {}
    bool ok() const { return changes.ok() && whole.ok(); }
    // Runs `n` frames; each is drawn both ways and compared. Returns how
    // many frames drew anything incrementally.
    int frames(GameHarness& game, int n, const std::string& what) {
        int drew = 0;
        for (int i = 0; i < n; ++i) {
            game.frames(1);
            plat::Engine& e = game.engine();
            drew += changes.drawChanges(e) ? 1 : 0;
            whole.draw(e);
            if (!(changes == whole)) {
                ADD_FAILURE() << what << ": frame " << i << " drawn incrementally differs from a whole redraw: " << changes.diff(whole);
                return drew;
            }
        }
        return drew;
    }
    Surface changes, whole;
};

class IncrementalDrawing : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(screens_.ok()) << SDL_GetError(); }
    int frames(int n, const std::string& what) { return screens_.frames(game_, n, what); }

    GameHarness game_{{.seed = 11}};
    BothWays screens_;
    Surface& changes_ = screens_.changes;
};

TEST_F(IncrementalDrawing, EqualsWholeRedrawsThroughAGameAndDrawsNothingAtRest) {
    frames(90, "start");
    for (float x : {-1.6f, 0.f, 1.6f, 0.8f, -0.8f, 0.f}) {
        game_.drop(x);
        frames(150, "after a launch at x " + std::to_string(x));
    }
    // Phone shakes move the view and the walls; the pile is jostled.
    plat::ObjRef camera = game_.engine().mainCamera();
    float farthest = 0;
    for (plat::Vec3 g : {plat::Vec3{2.4f, 1.8f, 0}, plat::Vec3{-3.f, 2.f, 0}}) {
        game_.backend().setAcceleration(g);
        frames(1, "a phone shake starting");
        game_.backend().setAcceleration({});
        for (int i = 0; i < 40; ++i) {
            frames(1, "a phone shake");
            farthest = std::max(farthest, std::fabs(camera->localPosition().x));
        }
    }
    EXPECT_GT(farthest, 0.05f) << "the view never shook";
    ASSERT_TRUE(game_.tap("botaoPause"));
    frames(60, "pausing");
    ASSERT_TRUE(game_.tap("botaoPlay"));
    frames(60, "resuming");
    plat::Engine& e = game_.engine();
    ASSERT_TRUE(game_.runUntil([&] { return !changes_.drawChanges(e); }, 20));
    EXPECT_EQ(frames(120, "at rest"), 0);
}

// A view moved further than the kept picture reaches is drawn through the
// camera itself, and back from there as before.
TEST_F(IncrementalDrawing, EqualsWholeRedrawsWhileTheViewMovesFarAndBack) {
    frames(60, "start");
    game_.drop(0.8f);
    plat::ObjRef camera = game_.engine().mainCamera();
    for (float x : {0.02f, 0.05f, 0.6f, 0.61f, -0.03f, 0.f}) {
        camera->setLocalPosition({x, -x / 2, 0});
        frames(3, "the view moved by " + std::to_string(x));
    }
}

// An output wider than 9:16 has bars beside the view: a shake's frames,
// drawn where they changed, leave them as a whole redraw does.
TEST_F(IncrementalDrawing, EqualsWholeRedrawsThroughAShakeWithBarsBesideTheView) {
    BothWays barred(320, 480);
    ASSERT_TRUE(barred.ok()) << SDL_GetError();
    barred.frames(game_, 60, "start");
    game_.drop(-0.8f);
    barred.frames(game_, 120, "after a launch");
    game_.gc().balancoMagnitude = 4;
    plat::ObjRef camera = game_.engine().mainCamera();
    float farthest = 0;
    for (int i = 0; i < 90 && !HasFailure(); ++i) {
        barred.frames(game_, 1, "a shake and its end");
        farthest = std::max(farthest, std::fabs(camera->localPosition().x) + std::fabs(camera->localPosition().y));
        EXPECT_TRUE(barred.changes.barsAre(25, kBars)) << "frame " << i << " of the shake drew into the bars";
    }
    EXPECT_GT(farthest, 0.02f) << "the view never shook";
}

// The frames that move most at once: the view and walls shaking, holes
// opening and closing under a pile, a bought deletion and its pop-ups.
TEST_F(IncrementalDrawing, EqualsWholeRedrawsThroughShakesHolesAndDeletions) {
    frames(90, "start");
    for (float x : {-1.6f, 1.6f, 0.f, -0.8f}) {
        game_.drop(x);
        frames(120, "after a launch at x " + std::to_string(x));
    }
    game_.gc().balancoMagnitude = 4;
    frames(40, "a shake");
    game_.gc().balancoMagnitude = 4;  // started again mid-stroke
    frames(90, "a shake started again");
    game_.gc().AbrirBuraco("AbrirEsquerdo");
    frames(90, "the left hole");
    game_.gc().AbrirBuraco("FecharTodos");
    frames(60, "closing");
    const size_t antes = game_.pieces().size();
    ASSERT_GT(antes, 0u);
    ASSERT_TRUE(game_.tap("botaoDeletarPeca"));
    frames(20, "delete mode");
    const plat::Vec3 alvo = game_.pieces().front()->position();
    game_.tapAt(alvo.x, alvo.y);
    frames(240, "a deletion");
    EXPECT_EQ(game_.pieces().size(), antes - 1);
}

// A merge on a pile: the walls shake it, the cells and the texts pulse in
// the new colour, sparks and a shock wave spread over the board.
class IncrementalDrawingOfAMerge : public TurnTest {};

TEST_F(IncrementalDrawingOfAMerge, EqualsWholeRedrawsThroughItsShakeSparksAndPulse) {
    BothWays screens;
    ASSERT_TRUE(screens.ok()) << SDL_GetError();
    screens.frames(game(), 10, "the waiting piece");
    for (int coluna = 0; coluna < 5; ++coluna) pecaEm(coluna, coluna % 2, 4 + coluna, true);
    const std::vector<Obj> trio{pecaEm(1, 3, 2), pecaEm(2, 4, 2), pecaEm(3, 5, 2)};
    screens.frames(game(), 30, "a pile");
    ASSERT_TRUE(jogo::procurarCombinacao(gc(), trio[0]));
    bool waved = false;
    for (int i = 0; i < 150 && !HasFailure(); ++i) {
        screens.frames(game(), 1, "the merge, frame " + std::to_string(i));
        waved = waved || game().scene().find("OndaDeChoque");
    }
    EXPECT_TRUE(waved) << "no shock wave was drawn";
    EXPECT_EQ(trio[0]->name(), "3");
}

}  // namespace
