// The pause screen's two settings (frame rate, tilt sensitivity) and the
// application's quit and focus handlers.
#include <string>

#include "core/cena.h"
#include "core/game_controller.h"
#include "platform/log.h"
#include "platform/scene/ui_slider.h"

using GC = GameControllerClassicMode;
using namespace jogo;

namespace {

// The slider is the first child of its canvas on the pause screen.
plat::UISlider* deslizador(ObjRef pauseTela, const char* canvas) {
    plat::UISlider* s = deslizadorPausa(pauseTela, canvas);
    if (!s) plat::logLine(std::string("pause screen has no slider under ") + canvas);
    return s;
}

plat::UISlider* deslizadorFPS(ObjRef pauseTela) { return deslizador(pauseTela, "CanvasFPS"); }

}  // namespace

void GC::SetarFPS(int) {
    plat::Time& tempo = motor().time();
    if (plat::UISlider* s = deslizadorFPS(pauseTela)) tempo.targetFrameRate = int(s->value());
    escreverTexto(filho(pauseTela, "FPS"), std::to_string(tempo.targetFrameRate));
    startRoutine(Vibrar(30), "Vibrar");
}

void GC::SensibilidadeAcelerometro(float) {
    if (plat::UISlider* s = deslizador(pauseTela, "CanvasAcelerometro")) sensibilidadeAcelerometro = s->value();
    startRoutine(Vibrar(30), "Vibrar");
}

void GC::onQuit() {
    if (plat::UISlider* s = deslizadorFPS(pauseTela)) prefs().setInt("FPS", int(s->value()));
    prefs().setFloat("SensibilidadeAcelerometro", sensibilidadeAcelerometro);
    prefs().save();
}

void GC::onFocus(bool focusStatus) { emFoco = focusStatus; }
