// Restart: empty the field through the open floor, count the four displays
// to the new game's values, then reload the scene so the next game starts
// from a freshly built controller.
#include <array>
#include <string>

#include "core/game_controller.h"
#include "core/scene_access.h"

using GC = GameControllerClassicMode;
using namespace jogo;

namespace {

constexpr int kPrecoInicial = 10;

struct Contagem {
    ObjRef display;
    int inicio;
    int alvo;
};

// Built afresh on each call. The start values mean something only once ProxPassoReiniciar has read
// them from the displays.
std::array<Contagem, 4> contagens(const GC& gc) {
    return {{{gc.melhorPontuacaoTela, gc.melhorPontuacaoReAux, gc.engine().prefs().getInt("MelhorPontuacao")},
             {gc.dinheiroTela, gc.dinheiroReAux, gc.engine().prefs().getInt("Dinheiro")},
             {gc.valorDeletar, gc.valorDeletarReAux, kPrecoInicial},
             {gc.pontuacaoTela, gc.pontuacaoReAux, 0}}};
}

// A null container counts as empty, so it cannot hold up the restart.
bool temFilhos(ObjRef o) { return o && o->childCount() > 0; }

}  // namespace

// From here update() calls PassoReiniciando, which does nothing until ProxPassoReiniciar sets
// `reiniciando`. The "Reiniciando" preference outlives the reload and makes PrepararNovoJogo skip
// the board's entry animation.
void GC::ReiniciarTudo() {
    EstadoAtual = Estado::Reiniciando;
    RemoverBanner();
    setBool(botaoRecompensa, "Mostrar", false);
    setBool(botaoCompartilharCenario, "fade", false);
    engine().prefs().setInt("Reiniciando", 1);
    SalvarJogo(false);
    // Pieces need gravity to drop out once the floor opens, a second later.
    AtivarCollidersPecas(true);
    AtivarGravidadePecas(true);
    startRoutine(ProxPassoReiniciar(1), "ProxPassoReiniciar");
}

GC::Routine GC::ProxPassoReiniciar(float tempo) {
    co_await plat::WaitForSeconds{tempo};
    AbrirBuraco("AbrirTodos");
    // While pieces remain, a new routine takes over and looks again in 0.2 s; the floor closes
    // only when both containers are empty.
    if (temFilhos(pecas) || temFilhos(excluidos)) {
        startRoutine(ProxPassoReiniciar(0.2f), "ProxPassoReiniciar");
        co_return;
    }
    AbrirBuraco("FecharTodos");
    if (novoLosango) {
        setBool(novoLosango, "Fechar", true);
        co_await plat::WaitForSeconds{0.4f};
    }
    // Lets the frame step start counting. No wait may come between this and the start values read
    // below.
    reiniciando = true;
    tempoReiniciar = 0;
    tempoReiniciarAlvo = 2;
    melhorPontuacaoReAux = lerInteiro(melhorPontuacaoTela);
    dinheiroReAux = lerInteiro(dinheiroTela);
    valorDeletarReAux = lerInteiro(valorDeletar);
    pontuacaoReAux = lerInteiro(pontuacaoTela);
    if (plat::TextLabel* l = rotulo(pontuacaoTela)) l->color = {255, 255, 255, 255};
}

void GC::PassoReiniciando() {
    if (!reiniciando) return;
    if (tempoReiniciar <= tempoReiniciarAlvo) {
        tempoReiniciar += engine().time().deltaTime;
        // The last step can overshoot the target time, hence the clamp. A price of 500 falling to
        // 10 shows 255 at 1 s of 2.
        const float t = plat::clamp01(tempoReiniciar / tempoReiniciarAlvo);
        for (const Contagem& c : contagens(*this)) {
            const int v = plat::roundHalfEven(c.inicio + (double(c.alvo) - c.inicio) * t);
            escreverTexto(c.display, std::to_string(v));
        }
        return;
    }
    // Past the target time, the exact targets are written. Reiniciado has no step in update(), so
    // the reload is requested once.
    for (const Contagem& c : contagens(*this)) escreverTexto(c.display, std::to_string(c.alvo));
    EstadoAtual = Estado::Reiniciado;
    CarregarFase();
}

void GC::CarregarFase() { engine().requestReload(); }
