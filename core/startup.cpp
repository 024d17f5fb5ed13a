#include <string>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "platform/scene/ui_slider.h"

using GC = GameControllerClassicMode;

namespace {

constexpr int kMenorFps = 60;

// The display's refresh rate, never below 60.
int fpsMaximo(const plat::Time& tempo) {
    const int taxa = tempo.refreshRate;
    return taxa >= kMenorFps ? taxa : kMenorFps;
}

// A store that is not there yet, or one that really holds a sensitivity of
// 0, gets every default. Any other store keeps what it has: a default is
// written only for a key it lacks, so a missing setting never costs the money.
void gravarPadroes(plat::Preferences& p, const plat::Time& tempo) {
    const bool primeiroUso = p.isNew() || (p.hasKey("SensibilidadeAcelerometro") &&
                                           p.getFloat("SensibilidadeAcelerometro", -1) == 0);
    bool escreveu = false;
    auto padrao = [&](const char* chave, auto escrever) {
        if (!primeiroUso && p.hasKey(chave)) return;
        escrever(chave);
        escreveu = true;
    };
    padrao("Vibrar", [&](const char* k) { p.setInt(k, 1); });
    padrao("Som", [&](const char* k) { p.setInt(k, 1); });
    padrao("PreviaPouso", [&](const char* k) { p.setInt(k, 1); });
    padrao("SensibilidadeAcelerometro", [&](const char* k) { p.setFloat(k, 1.0f); });
    padrao("Dinheiro", [&](const char* k) { p.setInt(k, 500); });
    padrao("FPS", [&](const char* k) { p.setInt(k, fpsMaximo(tempo)); });
    if (escreveu) p.saveInBackground();
}

// Restored pieces show at once, without their appearing animation.
void mostrarPronto(GC::Obj peca) {
    if (plat::Animator* a = jogo::animador(peca)) a->play("Losango_Aparecer", 0, 1);
}

// A restored game goes straight to play, with the board and pieces shown.
void entrarNoJogoRetomado(GC& gc) {
    gc.EstadoAtual = Estado::Jogando;
    if (plat::Animator* a = jogo::animador(gc.losangos)) a->play("Losangos_In", 0, 1);
    mostrarPronto(gc.novoLosango);
    if (plat::GameObject* campo = gc.pecas.get())
        for (GC::Obj peca : campo->children()) mostrarPronto(peca);
    gc.VerificarObstrucoes();
    gc.startRoutine(gc.PrecisaShake(4), "PrecisaShake");
    gc.startRoutine(gc.FimDeJogoParcial(), "FimDeJogoParcial");
}

}  // namespace

void GC::start() {
    plat::Preferences& p = engine().prefs();
    if (plat::GameObject* fundoCelulas = losangos.get())
        losangosFundo.assign(fundoCelulas->children().begin(), fundoCelulas->children().end());
    if (cameraPrincipal) posBaseCam = cameraPrincipal->localPosition();
    jogo::escreverTexto(pontuacaoTela, std::to_string(pontuacao));
    if (limites) posLimiteBase = limites->localPosition();

    gravarPadroes(p, engine().time());
    if (p.getInt("MelhorPontuacao") == 0)
        if (plat::Animator* a = jogo::animador(botaoCompartilharCenario)) a->enabled = false;

    if (p.getString("JogoSalvo").empty()) {
        PrepararNovoJogo();
    } else if (RetomarJogoSalvo()) {
        entrarNoJogoRetomado(*this);
    }

    sensibilidadeAcelerometro = p.getFloat("SensibilidadeAcelerometro");
    if (plat::UISlider* s = jogo::deslizadorPausa(pauseTela, "CanvasAcelerometro")) s->setValue(sensibilidadeAcelerometro);
    plat::UISlider* fps = jogo::deslizadorPausa(pauseTela, "CanvasFPS");
    if (fps) {
        fps->maxValue = float(fpsMaximo(engine().time()));
        fps->setValue(float(p.getInt("FPS")));
    }
    SetarFPS(fps ? int(fps->value()) : p.getInt("FPS"));

    PrintPontuacao();
    PrintValorDeletar();

    if (plat::AdsSdk* ads = engine().ads()) ads->initialize([](int) {});
    startRoutine(CarregarPropagandas(), "CarregarPropagandas");
}
