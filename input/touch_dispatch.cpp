// Where a release lands, by state: the field, the game screen's buttons, the
// game-over screen, the pause screen and the advert waiting screens.
#include <string>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "pieces/aiming.h"
#include "rules/delete_mode.h"
#include "settings/settings.h"

using GC = GameControllerClassicMode;
using namespace jogo;

namespace {

constexpr const char* kPaginaMaisJogos = "https://store.orvendale.example/store/apps/developer?id=Orvendale";
constexpr uint8_t kAlfaLigado = 255;
// About half opaque: 130 / 255 is 0.51.
constexpr uint8_t kAlfaDesligado = 130;

void cliqueComVibracao(GC& gc) {
    gc.startRoutine(gc.Vibrar(30), "Vibrar");
    gc.TocarEfeitoSonoro(gc.acClique, 1);
}

void vibrar30(GC& gc) { gc.startRoutine(gc.Vibrar(30), "Vibrar"); }

// Changes the alpha alone, so the sprite keeps its own tint.
void tingirAlfa(ObjRef o, uint8_t alfa) {
    if (plat::SpriteRenderer* s = sprite(o)) s->color.a = alfa;
}

// The sound and vibration toggles show their setting in both sprites.
void mostrarAjuste(ObjRef botao, bool ligado) {
    const uint8_t alfa = ligado ? kAlfaLigado : kAlfaDesligado;
    tingirAlfa(botao, alfa);
    tingirAlfa(filho(botao, "Imagem"), alfa);
    // The bar is the mark of a setting that is off, so it shows exactly when the sprites are
    // dimmed.
    if (ObjRef barra = filho(botao, "Barra")) barra->setActive(!ligado);
}

void pausar(GC& gc) {
    cliqueComVibracao(gc);
    gc.EstadoAtual = Estado::Pausado;
    // Whoever leaves the pause must set this back to 1, as continuarJogo and resetar both do.
    gc.engine().time().timeScale = 0;
    setBool(gc.pauseTela, "fade", true);
    // Only a stored 1 counts as on; any other value draws the button as off.
    mostrarAjuste(gc.botaoSom, gc.engine().prefs().getInt("Som") == 1);
    mostrarAjuste(gc.botaoVibrar, gc.engine().prefs().getInt("Vibrar") == 1);
    mostrarAjuste(gc.botaoPreviaPouso, gc.engine().prefs().getInt("PreviaPouso") == 1);
    if (ObjRef aviso = filho(filho(gc.pauseTela, "CanvasAcelerometro"), "Aviso"))
        aviso->setActive(!gc.engine().device().hasAccelerometer());
}

// False when the button refuses and the release ends.
bool alternarModoDeletar(GC& gc) {
    // With the reward button showing, the mode stays as it is, but the release is not ended:
    // soltarJogando goes on to test the reward button.
    if (!estaVazio(gc.botaoRecompensa)) return true;
    if (!estaVazio(gc.shakeTela)) return false;
    // Money equal to the price is enough: 500 coins pay for a price of 500. A game that has been
    // continued refuses the mode altogether.
    if (lerInteiro(gc.valorDeletar) > lerInteiro(gc.dinheiroTela) || gc.continuou) return false;
    vibrar30(gc);
    const bool ligar = !gc.deletando;
    gc.TocarEfeitoSonoro(ligar ? gc.acClique : gc.acClique1, ligar ? 1.f : 0.8f);
    definirModoDeletar(gc, ligar);
    return true;
}

// The game screen's buttons other than the reward one; false when the
// release ends here.
bool botoesDoJogo(GC& gc, plat::Vec3 ponto) {
    if (tocou(gc.botaoPause, ponto)) {
        if (!estaVazio(gc.shakeTela)) return false;
        pausar(gc);
        return true;
    }
    if (tocou(gc.botaoDeletarPeca, ponto)) return alternarModoDeletar(gc);
    // Reached only when the release is outside the field's touch area. Outside delete mode
    // deletarPecaEmEspera does nothing, so touching the waiting piece then has no effect.
    if (tocou(gc.novoLosango, ponto)) {
        deletarPecaEmEspera(gc);
        return true;
    }
    if (tocou(gc.botaoCompartilharCenario, ponto)) gc.startRoutine(gc.Compartilhar(), "Compartilhar");
    return true;
}

// Tries the field first and the buttons only when the field was not touched. The reward button is
// tested last, after a successful launch or deletion too.
void soltarJogando(GC& gc, plat::Vec3 posicao) {
    const plat::Vec3 ponto{posicao.x, posicao.y, gc.fundo ? gc.fundo->position().z : 0.f};
    if (tocou(gc.areaToqueLosangos, ponto)) {
        // Noted before the call because Parou has two meanings: a launch without a lit column, or
        // a deletion that found no piece under the finger. Only the first gets the refusal sound,
        // and a deletion that succeeds turns the mode off.
        const bool semGuia = !gc.losangoBrilhante && !gc.deletando;
        const Soltura s = soltarNoCampo(gc, posicao);
        // A launch into a blocked column (no guide) or while the field is busy
        // is refused audibly; deletion misses keep their silence.
        if ((s == Soltura::Parou && semGuia) || (s == Soltura::Recusada && !gc.deletando)) gc.RecusarLancamento();
        // Past these two returns only Feita remains, which goes on to the reward button and clears
        // the guide.
        if (s == Soltura::Parou) return;
        if (s == Soltura::Recusada) {
            gc.losangoBrilhante = {};
            return;
        }
    } else if (!botoesDoJogo(gc, ponto)) {
        return;
    }
    if (tocou(gc.botaoRecompensa, posicao)) gc.CarregarPropagandaBotao();
    gc.losangoBrilhante = {};
}

void avaliar(GC& gc) {
    cliqueComVibracao(gc);
    plat::Device& aparelho = gc.engine().device();
    // On other platforms the button only clicks and vibrates.
    if (aparelho.platform() == plat::Platform::Android) aparelho.openUrl(gc.LINK_Android);
    else if (aparelho.platform() == plat::Platform::IPhone) aparelho.openUrl(gc.LINK_IPhone);
}

void reiniciarDoFimDeJogo(GC& gc) {
    vibrar30(gc);
    gc.TocarEfeitoSonoro(gc.acClique1, 1);
    gc.ReiniciarTudo();
    // Takes the continue button out of reach until VerificarBotaoContinuarFimDeJogo finds it
    // available in a later game over.
    if (plat::BoxCollider2D* c = colisor(gc.botaoContinuarGameOver)) c->setEnabled(false);
    // That same refresh may have frozen the screen at speed 0, where the closing asked for on the
    // next line could not play.
    if (plat::Animator* a = animador(gc.gameOverTela)) a->speed = 1;
    setInt(gc.gameOverTela, "Abrir", 0);
    setBool(gc.botaoMaisJogos, "Abrir", false);
}

// The first button hit takes the release and the rest are not tested.
void soltarFimDeJogo(GC& gc, plat::Vec3 p) {
    if (tocou(gc.botaoContinuarGameOver, p)) {
        cliqueComVibracao(gc);
        // Availability is not checked here. The refresh routine disables the button's collider
        // when continuing is not possible, and tocou refuses a disabled collider.
        gc.CarregarPropagandaContinuar();
    } else if (tocou(gc.botaoAvaliarGameOver, p)) {
        avaliar(gc);
    } else if (tocou(gc.botaoCompartilharGameOver, p)) {
        cliqueComVibracao(gc);
        gc.startRoutine(gc.Compartilhar(), "Compartilhar");
    } else if (tocou(gc.botaoReiniciarGameOver, p)) {
        reiniciarDoFimDeJogo(gc);
    } else if (tocou(gc.botaoMaisJogos, p)) {
        gc.TocarEfeitoSonoro(gc.acClique, 1);
        gc.engine().device().openUrl(kPaginaMaisJogos);
    }
}

// Undoes pausar: the screen fades out, the settings are kept and time runs again.
void continuarJogo(GC& gc) {
    cliqueComVibracao(gc);
    setBool(gc.pauseTela, "fade", false);
    guardarAjustes(gc);
    gc.engine().prefs().saveInBackground();
    gc.EstadoAtual = Estado::Jogando;
    gc.engine().time().timeScale = 1;
}

void resetar(GC& gc) {
    // The pause left the scale at 0, and the new game would otherwise start with time standing
    // still.
    gc.engine().time().timeScale = 1;
    vibrar30(gc);
    gc.TocarEfeitoSonoro(gc.acClique1, 1);
    setBool(gc.pauseTela, "fade", false);
    guardarAjustes(gc);
    gc.ReiniciarTudo();
}

// The new value returned by alternarChave is what gets drawn, so the button and the stored setting
// cannot disagree.
void alternarAjuste(GC& gc, const char* chave, ObjRef botao) {
    vibrar30(gc);
    mostrarAjuste(botao, alternarChave(gc.engine().prefs(), chave));
    gc.TocarEfeitoSonoro(gc.acClique, 1);
}

void alternarVibracao(GC& gc) {
    const bool ligar = alternarChave(gc.engine().prefs(), "Vibrar");
    // Vibrates only when the setting has just been turned on, as a sample of it; this is why the
    // button does not go through alternarAjuste.
    if (ligar) vibrar30(gc);
    mostrarAjuste(gc.botaoVibrar, ligar);
    gc.TocarEfeitoSonoro(gc.acClique, 1);
}

void soltarPausado(GC& gc, plat::Vec3 p) {
    if (tocou(gc.botaoPlay, p)) continuarJogo(gc);
    else if (tocou(gc.botaoResetar, p)) resetar(gc);
    else if (tocou(gc.botaoSom, p)) alternarAjuste(gc, "Som", gc.botaoSom);
    else if (tocou(gc.botaoVibrar, p)) alternarVibracao(gc);
    else if (tocou(gc.botaoPreviaPouso, p)) alternarAjuste(gc, "PreviaPouso", gc.botaoPreviaPouso);
}

// An advert that was never requested or has been dropped counts as not loaded.
bool carregado(const std::shared_ptr<plat::RewardedAd>& ad) { return ad && ad->isLoaded(); }

// Returns to the state kept in EstadoAnterior, so that must hold the state from before the waiting
// screen opened.
void fecharEspera(GC& gc, ObjRef tela) {
    setInt(tela, "Mostrar", 0);
    gc.EstadoAtual = gc.EstadoAnterior;
    gc.botaoFecharPropaganda->setActive(false);
    gc.TocarEfeitoSonoro(gc.acClique1, 1);
}

// The give-up button never closes a screen whose advert has already loaded.
void soltarCarregando(GC& gc, plat::Vec3 p) {
    if (!tocou(gc.botaoFecharPropaganda, p)) return;
    if (estaVazio(gc.telaCarregandoPropagandaRecompensa)) {
        if (estaVazio(gc.telaCarregandoPropagandaContinuar) || carregado(gc.recompensaAdContinuar)) return;
        // Drops the controller's hold on the advert before the screen closes, so carregado answers
        // false until another is put in its place.
        gc.recompensaAdContinuar.reset();
        fecharEspera(gc, gc.telaCarregandoPropagandaContinuar);
    } else {
        if (carregado(gc.recompensaAdBotao)) return;
        gc.recompensaAdBotao.reset();
        fecharEspera(gc, gc.telaCarregandoPropagandaRecompensa);
    }
}

}  // namespace

// Sends a release to the handler of the current state. Where a launch could have been aimed, the
// lit column is cleared as well, so that no guide outlives the finger that lit it.
void GC::TouchUp(Vec3 posicao) {
    switch (EstadoAtual) {
    case Estado::Jogando:
        soltarJogando(*this, posicao);
        return;
    case Estado::FimDeJogo:
        soltarFimDeJogo(*this, posicao);
        return;
    case Estado::Pausado:
        soltarPausado(*this, posicao);
        return;
    case Estado::CarregandoPropaganda:
        soltarCarregando(*this, posicao);
        losangoBrilhante = {};
        return;
    case Estado::UnindoCombinacoes:
        // While groups merge, a tap on the field is refused with the error sound, except in delete
        // mode.
        if (tocou(areaToqueLosangos, {posicao.x, posicao.y, fundo ? fundo->position().z : 0.f}) && !deletando)
            RecusarLancamento();
        losangoBrilhante = {};
        return;
    // In the remaining states, such as a falling pile, a release does nothing but put out the
    // guide.
    default:
        losangoBrilhante = {};
        return;
    }
}
