/*
 * Gives each pause screen slider that is found a callback, which looks the controller up anew on
 * every change and does nothing when there is none.
 */
#include "scene/slider_binding.h"

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "platform/scene/ui_slider.h"
#include "scene/scene_builder.h"

namespace conteudo {
void LigacaoSliders::start() {
    const plat::ObjRef tela = objRef();
    if (plat::UISlider* s = jogo::deslizadorPausa(tela, "CanvasAcelerometro"))
        s->onValueChanged = [cena = &scene()](float v) {
            if (GameControllerClassicMode* gc = controlador(*cena)) gc->SensibilidadeAcelerometro(v);
        };
    if (plat::UISlider* s = jogo::deslizadorPausa(tela, "CanvasFPS"))
        s->onValueChanged = [cena = &scene()](float v) {
            // SetarFPS ignores this argument and reads the slider again itself.
            if (GameControllerClassicMode* gc = controlador(*cena)) gc->SetarFPS(int(v));
        };
}

}  // namespace conteudo
