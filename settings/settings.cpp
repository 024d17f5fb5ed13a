// The pause screen's settings, kept in preferences: the frame rate and tilt
// sensitivity sliders, the on/off toggles, and their storing on quit.
#include "settings/settings.h"

#include <string>

#include "core/scene_access.h"
#include "platform/log.h"
#include "platform/scene/ui_slider.h"

using GC = GameControllerClassicMode;
using namespace jogo;

namespace {

// Says so in the log when the pause screen lacks the slider.
plat::UISlider* deslizador(ObjRef pauseTela, const char* canvas) {
    plat::UISlider* s = deslizadorPausa(pauseTela, canvas);
    if (!s) plat::logLine(std::string("pause screen has no slider under ") + canvas);
    return s;
}

plat::UISlider* deslizadorFPS(ObjRef pauseTela) { return deslizador(pauseTela, "CanvasFPS"); }

}  // namespace

namespace jogo {

void guardarAjustes(const GC& gc) {
    if (plat::UISlider* s = deslizadorFPS(gc.pauseTela)) gc.engine().prefs().setInt("FPS", int(s->value()));
    gc.engine().prefs().setFloat("SensibilidadeAcelerometro", gc.sensibilidadeAcelerometro);
}

bool alternarChave(plat::Preferences& prefs, const char* chave) {
    const bool ligar = prefs.getInt(chave) == 0;
    prefs.setInt(chave, ligar ? 1 : 0);
    return ligar;
}

}  // namespace jogo

void GC::SetarFPS(int) {
    plat::Time& tempo = engine().time();
    if (plat::UISlider* s = deslizadorFPS(pauseTela)) tempo.targetFrameRate = int(s->value());
    escreverTexto(filho(pauseTela, "FPS"), std::to_string(tempo.targetFrameRate));
    startRoutine(Vibrar(30), "Vibrar");
}

void GC::SensibilidadeAcelerometro(float) {
    if (plat::UISlider* s = deslizador(pauseTela, "CanvasAcelerometro")) sensibilidadeAcelerometro = s->value();
    startRoutine(Vibrar(30), "Vibrar");
}

void GC::onQuit() {
    guardarAjustes(*this);
    engine().prefs().save();
}
