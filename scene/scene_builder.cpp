/*
 * Assembles the game scene in one pass. The controller is created first, then a shared context
 * carries it, the engine, the scene and the registered sprites through the part builders, which
 * create objects and store references to them in the controller. Camera, sounds and clock are
 * built here; the other parts come from their own builders. Afterwards the controller can be
 * looked up again by its object's name.
 */
#include "scene/scene_builder.h"

#include "core/game_controller.h"
#include "input/touch_controller.h"
#include "scene/ad_display.h"
#include "scene/build_util.h"
#include "scene/colors.h"
#include "scene/interface_contacts.h"
#include "scene/scene_parts.h"
#include "scene/sounds.h"
#include "timecheck/tempo.h"

namespace conteudo {
namespace {

// The camera hangs from a holder, so that its own rest position is the
// origin the shake moves it about.
void camera(Montagem& m) {
    plat::ObjRef suporte = objeto(m.cena, "SuporteCamera", {}, {0, -0.5f, -10});
    plat::ObjRef cam = objeto(m.cena, "cameraPrincipal", suporte);
    auto& c = cam->addComponent<plat::Camera>();
    c.orthographicSize = 5.6f;
    c.background = cores::kFundo;
    m.motor.setMainCamera(cam);
    m.gc.cameraPrincipal = cam;
}

void sons(Montagem& m) {
    plat::ObjRef voz = objeto(m.cena, "efeitosSonoros");
    voz->addComponent<plat::AudioSource>();
    m.gc.efeitosSonoros = voz;
    // The qualification is needed: inside this namespace the plain name finds the function being
    // defined, which hides the outer one.
    const Sons& s = conteudo::sons();
    GameControllerClassicMode& gc = m.gc;
    gc.acClique = s.clique;
    gc.acClique1 = s.clique1;
    gc.acRecompensa = s.recompensa;
    gc.acErro = s.erro;
    gc.acFimDeJogo = s.fimDeJogo;
    gc.acFimDeJogoMelhor = s.fimDeJogoMelhor;
    gc.acNovaPeca = s.novaPeca;
    gc.acBotaoRecompensa = s.botaoRecompensa;
    gc.acColisao = s.colisao;
    gc.acGrave = s.grave;
    gc.acJuncao = s.juncao;
}

void relogio(Montagem& m, const AjustesCena& ajustes) {
    plat::ObjRef r = objeto(m.cena, "relogio");
    // The object exists either way, so the controller's reference is set even when it carries no
    // Tempo component.
    if (ajustes.consultarHorario) r->addComponent<Tempo>().ntpServer = ajustes.servidorNtp;
    m.gc.relogio = r;
}

}  // namespace

void construir(plat::Engine& engine, const AjustesCena& ajustes) {
    plat::Scene& c = engine.scene();
    separarInterface(engine);
    // The controller comes first: its frame step runs before the touch reader's.
    plat::ObjRef objetoControlador = c.create("GameController");
    auto& gc = objetoControlador->addComponent<GameControllerClassicMode>();
    // The context is local to this call. A component that needs the controller later must keep the
    // address of gc, as the kill zone does, and not that of m.
    Montagem m{engine, c, gc, objetoControlador, registrarSprites(engine.scene().sprites())};
    c.create("TouchController")->addComponent<TouchController>().gameController = &gc;

    camera(m);
    montarCampo(m);
    montarModeloPeca(m);
    montarMostradores(m);
    montarBotoes(m);
    montarEfeitos(m);
    montarDicaShake(m);
    montarTelaPausa(m);
    montarTelaFimDeJogo(m);
    montarTelasCarregando(m);
    montarAnuncios(m);
    sons(m);
    relogio(m, ajustes);
}

// Gives null both when no such object exists and when it lacks the controller component.
GameControllerClassicMode* controlador(const plat::Scene& cena) {
    plat::GameObject* o = cena.find("GameController").get();
    return o ? o->getComponent<GameControllerClassicMode>() : nullptr;
}

}  // namespace conteudo
