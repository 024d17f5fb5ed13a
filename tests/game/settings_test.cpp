/*
 * Checks how the pause sliders, the running settings and the stored preferences follow each other.
 * A test moves a slider, calls the setter by hand and looks at the frame rate, the text, the
 * vibrations in the Android call log or the prefs file. Setters read the slider and not their
 * argument, and storing waits for a later step such as onQuit. Frames are run only to let a
 * vibration reach the log.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "platform/scene/ui_slider.h"
#include "support/engine_fixture.h"

namespace {

using GC = GameControllerClassicMode;
using plat::ObjRef;

// A bare controller with the pause screen's two sliders and its "FPS" text.
class SettingsTest : public plat::test::EngineTest {
protected:
    void SetUp() override {
        gc = &scene().create("GameController")->addComponent<GC>();
        gc->enabled = false;
        gc->pauseTela = scene().create("pauseTela");
        fps = &deslizador("CanvasFPS", 120);
        sensibilidade = &deslizador("CanvasAcelerometro", 3);
        scene().create("FPS", gc->pauseTela)->addComponent<plat::TextLabel>();
        device().setPlatform(plat::Platform::Android);
        android().setStaticField("android.os.Build$VERSION", "SDK_INT", int32_t(30));
        arquivo = (env_.folder() / "prefs.json").string();
        // The file-backed store replaces the fixture's before Vibrar is written, as the flag would
        // otherwise stay behind in the old one. The path is kept so a test can reopen the file.
        engine().prefs() = plat::Preferences(arquivo);
        engine().prefs().setInt("Vibrar", 1);
    }
    plat::UISlider& deslizador(const char* canvas, float maximo) {
        ObjRef c = scene().create(canvas, gc->pauseTela);
        auto& s = scene().create("Slider", c)->addComponent<plat::UISlider>();
        s.maxValue = maximo;
        return s;
    }
    int vibracoes() {
        int n = 0;
        for (const std::string& l : android().calls()) n += l.find(" vibrate") != std::string::npos;
        return n;
    }

    GC* gc = nullptr;
    plat::UISlider* fps = nullptr;
    plat::UISlider* sensibilidade = nullptr;
    std::string arquivo;
};

TEST_F(SettingsTest, FrameRateComesFromTheSliderTruncatedAndIsShownAsTheLoopReportsIt) {
    // The fraction is dropped, so 59.99 gives 59 and not 60.
    for (auto [valor, alvo] : {std::pair{45.7f, 45}, {120.f, 120}, {59.99f, 59}}) {
        fps->setValue(valor);
        gc->SetarFPS(-1);  // the argument is ignored
        EXPECT_EQ(engine().time().targetFrameRate, alvo) << valor;
        EXPECT_EQ(jogo::texto(jogo::filho(gc->pauseTela, "FPS")), std::to_string(alvo));
    }
    runFrames(2);
    EXPECT_EQ(vibracoes(), 3);
}

TEST_F(SettingsTest, SensitivityIsReadFromItsSliderAndVibrates) {
    sensibilidade->setValue(2.5f);
    gc->SensibilidadeAcelerometro(0.1f);
    EXPECT_EQ(gc->sensibilidadeAcelerometro, 2.5f);
    runFrames(2);
    EXPECT_EQ(vibracoes(), 1);
    EXPECT_EQ(engine().prefs().getFloat("SensibilidadeAcelerometro"), 0.f);  // stored only on leaving or quitting
}

TEST_F(SettingsTest, QuitStoresBothSettingsAndSavesTheStore) {
    fps->setValue(90.6f);
    // The frame rate is stored from the slider, 90.6 cut to 90, but the sensitivity from the
    // controller's field; its slider is not moved here.
    gc->sensibilidadeAcelerometro = 1.75f;
    gc->onQuit();
    // A new Preferences reads the file from disk, so the values count only if onQuit really saved
    // them.
    const plat::Preferences salvo(arquivo);
    EXPECT_EQ(salvo.getInt("FPS"), 90);
    EXPECT_EQ(salvo.getFloat("SensibilidadeAcelerometro"), 1.75f);
}

TEST_F(SettingsTest, PauseScreenWithoutSlidersKeepsTheCurrentSettings) {
    // From here fps and sensibilidade point to destroyed sliders and must not be used.
    scene().destroyImmediate(jogo::filho(gc->pauseTela, "CanvasFPS"));
    scene().destroyImmediate(jogo::filho(gc->pauseTela, "CanvasAcelerometro"));
    engine().time().targetFrameRate = 60;
    gc->sensibilidadeAcelerometro = 1;
    gc->SetarFPS(0);
    gc->SensibilidadeAcelerometro(0);
    gc->onQuit();
    EXPECT_EQ(engine().time().targetFrameRate, 60);
    EXPECT_EQ(jogo::texto(jogo::filho(gc->pauseTela, "FPS")), "60");
    EXPECT_EQ(gc->sensibilidadeAcelerometro, 1.f);
    EXPECT_FALSE(plat::Preferences(arquivo).hasKey("FPS"));
}

}  // namespace
