// The renderer on the real scene and on small fixtures: pieces in their
// value colours with legible numbers, draw order, letterboxing, particle
// colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "app/game_session.h"
#include "core/game_controller.h"
#include "core/scene_access.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/device/fresh_folder.h"
#include "platform/device/headless_device.h"
#include "platform/render/offscreen.h"
#include "platform/render/particles.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/view.h"
#include "save/saved_game_text.h"
#include "scene/field_geometry.h"
#include "scene/scene_builder.h"
#include "scene/sprite_ids.h"
#include "support/engine_fixture.h"

namespace {

using plat::Color32;
using plat::RgbImage;

// Exactly 9:16, so the letterbox fills the picture and there are no bars to allow for when scene
// positions are turned into pixels.
constexpr int kW = 540, kH = 960;

// WCAG relative luminance and contrast ratio.
double luminance(Color32 c) {
    // Undoes the sRGB curve. Channel values up to 10 (10 / 255 = 0.0392) take the straight part,
    // 11 and above the power.
    auto lin = [](uint8_t v) {
        double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
// The order of the colours does not matter. The 0.05 keeps black from dividing by zero: black
// against white gives 1.05 / 0.05 = 21.
double contrast(Color32 a, Color32 b) {
    double x = luminance(a) + 0.05, y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

// The picture is stored row by row with three bytes per pixel and no alpha, so 255 is filled in. x
// and y must lie inside the picture.
Color32 pixel(const RgbImage& img, int x, int y) {
    const uint8_t* p = &img.pixels[(size_t(y) * size_t(img.width) + size_t(x)) * 3];
    return {p[0], p[1], p[2], 255};
}

// Compares channel by channel with the tolerance included; alpha is ignored. The uint8_t values
// become int before the subtraction, so a negative difference does not wrap.
bool near(Color32 a, Color32 b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// A saved game with every value of the colour table on the field's 18 cells,
// no two equal, so nothing merges while the board is on screen.
std::string fullBoard() {
    jogo::JogoSalvo j;
    j.novoLosango = 1;
    j.dinheiro = 500;
    j.valorDeletar = 10;
    // Values run upwards from 1, column by column. Columns with an even index use the tall list of
    // cells and the others the low one; the test on the pieces expects 18 of them in all.
    int v = 1;
    for (size_t c = 0; c < conteudo::campo::kColunasX.size(); ++c) {
        bool tall = c % 2 == 0;
        size_t rows = tall ? conteudo::campo::kCelulasAltas.size() : conteudo::campo::kCelulasBaixas.size();
        for (size_t r = 0; r < rows; ++r) {
            float y = tall ? conteudo::campo::kCelulasAltas[r] : conteudo::campo::kCelulasBaixas[r];
            j.pecas.push_back({v++, conteudo::campo::kColunasX[c], y, 0});
        }
    }
    return jogo::escrever(j, conteudo::kMaiorValor);
}

// Runs a whole session on a full board. The saved game goes to disk first because the session is
// only given the file's path; the inner block ends the writer before the session is built on the
// same file.
class RenderedBoard : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = plat::makeFreshFolder("vantorel-render-");
        ASSERT_FALSE(folder_.empty());
        app::Options options;
        options.prefsPath = (folder_ / "prefs.json").string();
        {
            plat::Preferences prefs(options.prefsPath);
            prefs.setFloat("SensibilidadeAcelerometro", 1);
            prefs.setString("JogoSalvo", fullBoard());
            ASSERT_TRUE(prefs.save());
        }
        app::SessionParts parts;
        parts.backend = std::make_unique<plat::HeadlessBackend>();
        parts.device = std::make_unique<plat::HeadlessDevice>(folder_.string());
        session_ = std::make_unique<app::GameSession>(std::move(parts), options);
        for (int i = 0; i < 2; ++i) session_->frame(plat::HeadlessBackend::kFrameSeconds);
    }
    // The session goes first, since its preferences and its device use this folder.
    void TearDown() override {
        session_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    std::unique_ptr<app::GameSession> session_;
};

TEST_F(RenderedBoard, EveryPieceShowsItsColourAndALegibleNumber) {
    plat::Engine& engine = session_->engine();
    GameControllerClassicMode* gc = conteudo::controlador(engine.scene());
    ASSERT_NE(gc, nullptr);
    ASSERT_EQ(gc->pecas->childCount(), 18);
    RgbImage img = plat::renderOffscreen(engine.scene(), engine.mainCamera(), kW, kH);
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);

    const plat::Camera* cam = engine.mainCamera()->getComponent<plat::Camera>();
    plat::render::View view(*cam, {0, 0, kW, kH});
    // Half the side of the square sampled around each piece's centre. If it came to 20 pixels, the
    // square would hold 41 * 41 = 1681, and the checks below would ask for more than 588 in the
    // piece's colour, more than 33 of ink and an ink height above 10.
    const int half = int(0.26f * view.pixelsPerUnit);  // well inside the rhombus
    for (plat::ObjRef piece : gc->pecas->children()) {
        const int value = GameControllerClassicMode::ValorDe(piece);
        const Color32 colour = gc->coresLosangos[size_t(value - 1)];
        SDL_FPoint c = view.toScreen(piece->position());
        // The inverted starting rows make a square without ink give a negative height, which fails
        // the last check.
        int total = 0, ofColour = 0, ink = 0, inkTop = kH, inkBottom = 0;
        for (int y = int(c.y) - half; y <= int(c.y) + half; ++y)
            for (int x = int(c.x) - half; x <= int(c.x) + half; ++x) {
                Color32 p = pixel(img, x, y);
                ++total;
                if (near(p, colour, 10)) ++ofColour;
                // 3:1 is the usual minimum for large text. Soft glyph edges may fall between the
                // two tests and count as neither.
                if (contrast(p, colour) >= 3.0) {
                    ++ink;
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
            }
        SCOPED_TRACE("value " + std::to_string(value));
        EXPECT_GT(ofColour, total * 35 / 100);
        EXPECT_GT(ink, total * 2 / 100);
        EXPECT_GT(inkBottom - inkTop, half / 2);  // a glyph's height, not a stray pixel
    }
}

// No frame runs between the two pictures, so a difference would come from the drawing itself, such
// as state left behind by the first one.
TEST_F(RenderedBoard, ScreenshotIsTheSameFrameEveryTime) {
    plat::Engine& engine = session_->engine();
    RgbImage a = plat::renderOffscreen(engine.scene(), engine.mainCamera(), kW, kH);
    RgbImage b = plat::renderOffscreen(engine.scene(), engine.mainCamera(), kW, kH);
    EXPECT_EQ(a.pixels, b.pixels);
}

class DrawOrder : public plat::test::EngineTest {};

// Sorting order first, then farther (larger z) first, then scene order.
TEST_F(DrawOrder, SortsByOrderThenDepthThenSceneOrder) {
    struct Case {
        const char* name;
        int order;
        float z;
    };
    // The entries are not in drawing order. below comes first through its order of -3 although its
    // z is the nearest, and top comes last through 5 although it is the farthest; z only decides
    // among the four with order 0.
    const Case cases[] = {{"front", 0, -1}, {"back", 0, 2}, {"top", 5, 3}, {"tieA", 0, 0}, {"tieB", 0, 0},
                          {"below", -3, -9}};
    for (const Case& c : cases) {
        plat::ObjRef o = scene().create(c.name);
        o->setLocalPosition({0, 0, c.z});
        auto& s = o->addComponent<plat::SpriteRenderer>();
        s.sprite = 0;
        s.sortingOrder = c.order;
    }
    // Two ways of not being drawn, an inactive object and a disabled renderer; neither name may
    // reach the list.
    plat::ObjRef hidden = scene().create("hidden");
    hidden->addComponent<plat::SpriteRenderer>().sprite = 0;
    hidden->setActive(false);
    plat::ObjRef off = scene().create("off");
    auto& disabled = off->addComponent<plat::SpriteRenderer>();
    disabled.sprite = 0;
    disabled.enabled = false;

    std::vector<std::string> names;
    for (const plat::DrawItem& it : plat::drawList(scene())) names.push_back(it.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"below", "back", "tieA", "tieB", "front", "top"}));
}

// A label with a width limit keeps its size while it fits and shrinks to
// the limit when it does not: its box and its ink stay inside the limit.
TEST_F(DrawOrder, ALabelWiderThanItsLimitShrinksToIt) {
    plat::ObjRef camera = scene().create("camera");
    camera->addComponent<plat::Camera>();
    const plat::render::View view(*camera->getComponent<plat::Camera>(), plat::render::letterbox(kW, kH));
    plat::ObjRef o = scene().create("label");
    auto& label = o->addComponent<plat::TextLabel>();
    label.fontSize = 0.4f;
    label.color = {255, 255, 255, 255};
    // Measures afresh on each call, so it follows the label's current text and limit. The scene
    // has one label, hence the first box.
    auto box = [&] {
        const std::vector<plat::LabelBox> b = plat::labelBoxes(scene(), camera, kW, kH);
        return b.empty() ? plat::LabelBox{} : b[0];
    };
    label.text = "CONTINUAR MAIS UMA VEZ";
    const plat::LabelBox free = box();
    const float limit = 2.0f;
    const float limitPx = limit * view.pixelsPerUnit;
    ASSERT_GT(free.x1 - free.x0, limitPx * 1.5f) << "the fixture's text must be too wide";
    label.maxWidth = limit;
    const plat::LabelBox fitted = box();
    EXPECT_LE(fitted.x1 - fitted.x0, limitPx);
    EXPECT_GT(fitted.x1 - fitted.x0, limitPx * 0.9f) << "shrunk further than needed";
    const RgbImage img = plat::renderOffscreen(scene(), camera, kW, kH);
    const Color32 background = camera->getComponent<plat::Camera>()->background;
    // These starts make an empty picture fail the check on inkRight instead of passing both
    // limits.
    int inkLeft = kW, inkRight = -1;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (!near(pixel(img, x, y), background, 8)) inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
    ASSERT_GE(inkRight, 0) << "nothing drawn";
    // The label is centred in the picture, so half the limit lies on each side of column 270; 2
    // more pixels are allowed at each edge.
    EXPECT_GE(float(inkLeft), kW / 2.f - limitPx / 2 - 2);
    EXPECT_LE(float(inkRight), kW / 2.f + limitPx / 2 + 2);

    label.text = "OK";
    const float shortWidth = box().x1 - box().x0;
    label.maxWidth = 0;
    EXPECT_FLOAT_EQ(box().x1 - box().x0, shortWidth) << "a text that fits keeps its size";
}

TEST(Letterbox, KeepsNineBySixteenCentred) {
    struct Case {
        int w, h;
        SDL_Rect want;
    };
    // At 1000 x 960 the height decides: 960 * 9 / 16 = 540 wide, with (1000 - 540) / 2 = 230 on
    // each side. At 540 x 1200 the width decides: 960 high, with 120 above and below. A width of 0
    // must give an empty rectangle.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // exact
        {1000, 960, {230, 0, 540, 960}},   // wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},   // tall: bars above and below
        {0, 960, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SDL_Rect r = plat::render::letterbox(c.w, c.h);
        EXPECT_TRUE(r.x == c.want.x && r.y == c.want.y && r.w == c.want.w && r.h == c.want.h)
            << c.w << "x" << c.h << " gave " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

TEST(ParticleColour, MultipliesByTheGradientOrFades) {
    plat::ParticleEffect fx;
    const Color32 start{200, 100, 50, 255};
    EXPECT_EQ(plat::render::particleColor(fx, start, 0.f), start);
    // Without a gradient alpha falls with age: 255 * 0.5 = 127.5, cut to 127.
    EXPECT_EQ(plat::render::particleColor(fx, start, 0.5f).a, 127);
    EXPECT_EQ(plat::render::particleColor(fx, start, 1.f).a, 0);

    fx.useColorOverLifetime = true;
    fx.colorOverLifetime.colorKeys = {{0, {255, 255, 255, 255}}, {1, {255, 0, 0, 255}}};
    fx.colorOverLifetime.alphaKeys = {{0, 1}, {1, 0}};
    EXPECT_EQ(plat::render::particleColor(fx, start, 0.f), start);
    // The white key at the start changes nothing. The red end key keeps 200 and takes green and
    // blue to 0, and the alpha key of 0 takes 255 to 0.
    const Color32 end = plat::render::particleColor(fx, start, 1.f);
    EXPECT_EQ(end, (Color32{200, 0, 0, 0}));
}

}  // namespace
