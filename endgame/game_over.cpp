// End of a game: the full field, the early end when no move is left, the
// game-over sequence with its money award, the continue button's refresh and
// the money count-up on the game-over screen.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/game_controller.h"
#include "core/mundo_externo.h"
#include "core/scene_access.h"
#include "platform/log.h"
#include "rules/column_tops.h"
#include "rules/probes.h"
#include "rules/search_calls.h"
#include "save/saved_game_text.h"

using GC = GameControllerClassicMode;
using namespace jogo;

namespace {

constexpr int kCampoCheio = 18;
// One piece short of kCampoCheio. The early end is considered at exactly this count, when one more
// piece on the field would make 17 + 1 = 18 and fill it.
constexpr int kCampoQuaseCheio = 17;
// Above these heights a column has no room left on top of its top piece.
constexpr std::array<float, kColunas> kLimiteSonda{1.2f, 0.6f, 1.2f, 0.6f, 1.2f};
// Rise from a column's top piece to the place where the next one is tried. In the second column
// (limit 0.6) a top piece at -0.7 puts the probe at 0.55 and is tested, while one at -0.6 puts it
// at 0.65 and is skipped as full.
constexpr float kAlturaPeca = 1.25f;
constexpr plat::Color32 kContinuarAtivo{51, 56, 83, 255};
constexpr plat::Color32 kContinuarAtivoIcone{255, 255, 255, 255};
constexpr plat::Color32 kContinuarInativo{35, 37, 51, 255};
constexpr plat::Color32 kContinuarInativoIcone{77, 77, 77, 255};

using Acertos = TopoColunas;

// A null parent counts as no children, so the tests against 17 and 18 simply fail.
int filhos(ObjRef o) { return o ? o->childCount() : 0; }

// True when the next piece, set on top of some column, would complete a group.
bool algumEncaixe(GC& gc, const Acertos& acertos) {
    // A temporary object with the waiting piece's name is tried in its place, so the real piece
    // never moves. The caller must have checked that novoLosango is set.
    ObjRef sonda = gc.scene().create(gc.novoLosango->name());
    sonda->setLocalRotation(kGiroRepouso);
    BuscaVizinhos busca(gc.engine());
    bool encaixa = false;
    for (int c = 0; c < kColunas; ++c) {
        ObjRef topo = acertos[size_t(c)];
        if (!topo) continue;
        sonda->setPosition(topo->position() + plat::Vec3{0, kAlturaPeca, 0});
        if (sonda->position().y >= kLimiteSonda[size_t(c)]) continue;
        if (tamanhoEncaixe(gc, busca, sonda) > 0) encaixa = true;
    }
    // The probe must be gone before returning, or it would stay in the scene as an extra piece.
    gc.scene().destroyImmediate(sonda);
    return encaixa;
}

// Logs the top piece's name for each column. An empty column still gets its separator, so the
// positions in the line can be told apart.
void registrarAcertos(const Acertos& acertos) {
    std::string linha;
    for (int c = 0; c < kColunas; ++c) {
        if (c) linha += "  ";
        if (acertos[size_t(c)]) linha += acertos[size_t(c)]->name();
    }
    plat::logLine(linha);
}

// The label dims with the icon, so a greyed button never reads as available.
void pintarContinuar(ObjRef botao, plat::Color32 fundo, plat::Color32 icone) {
    if (plat::SpriteRenderer* s = sprite(botao)) s->color = fundo;
    if (plat::SpriteRenderer* s = sprite(filho(botao, 0))) s->color = icone;
    if (plat::TextLabel* t = rotulo(filho(botao, "Texto"))) t->color = icone;
}

// The summary beside the screen's own elements: final score, best score and,
// when this game beat the record, the new-best mark in the best caption's place.
void mostrarResumo(GC& gc, bool novoRecorde) {
    ObjRef conjunto = filho(gc.gameOverTela, "Conjunto");
    escreverTexto(filho(conjunto, "PontuacaoFinal"), std::to_string(gc.pontuacao));
    // Read after ChamarGameOver has stored a new record, so both figures agree then. That is also
    // why novoRecorde is passed in: comparing again here would no longer show it.
    escreverTexto(filho(conjunto, "MelhorPontuacaoFinal"), std::to_string(gc.engine().prefs().getInt("MelhorPontuacao")));
    if (ObjRef novo = filho(conjunto, "NovoRecorde")) novo->setActive(novoRecorde);
    if (ObjRef legenda = filho(conjunto, "LegendaMelhor")) legenda->setActive(!novoRecorde);
}

void velocidadeTela(ObjRef tela, float v) {
    if (plat::Animator* a = animador(tela)) a->speed = v;
}

}  // namespace

bool GC::FimDeJogo() { return filhos(pecas) == kCampoCheio; }

// Ends the game early when the player can neither pay for a deletion nor complete a group with the
// waiting piece. Each condition that fails leaves the routine without touching the state.
GC::Routine GC::FimDeJogoParcial() {
    co_await plat::WaitForSeconds{1};
    // If the matches have not been searched yet, the result is already false. The code below can
    // only clear it, never set it.
    bool fim = combinacoesVerificadas;
    if (!(lerInteiro(dinheiroTela) < lerInteiro(valorDeletar) && EstadoAtual == Estado::Jogando && novoLosango))
        co_return;
    // While the reward button is still showing, the decision is put off: the routine starts itself
    // again and looks a second later.
    if (animador(botaoRecompensa) && !estaVazio(botaoRecompensa)) {
        startRoutine(FimDeJogoParcial(), "FimDeJogoParcial");
        co_return;
    }
    if (filhos(pecas) != kCampoQuaseCheio) co_return;
    VerificarObstrucoes();
    if (verificador1 && verificador2 && verificador3 && verificador4 && verificador5) co_return;
    if (!cabecasPresentes(*this)) co_return;
    const Acertos acertos = topoDasColunas(*this);
    if (algumEncaixe(*this, acertos)) fim = false;
    registrarAcertos(acertos);
    if (!fim) co_return;
    // Set before the 0.6 second delay, so that TouchUp stops treating releases as launches while
    // the screen is on its way.
    EstadoAtual = Estado::FimDeJogo;
    startRoutine(ChamarGameOverEm(0.6f), "ChamarGameOverEm");
}

void GC::ChamarGameOver() {
    setBool(botaoRecompensa, "Mostrar", false);
    setBool(botaoCompartilharCenario, "fade", false);
    // Must be taken before the new best is stored. An equal score is not a record.
    const bool novoRecorde = pontuacao > engine().prefs().getInt("MelhorPontuacao");
    if (novoRecorde) {
        engine().prefs().setInt("MelhorPontuacao", pontuacao);
        TocarEfeitoSonoro(acFimDeJogoMelhor, 0.75f);
    } else {
        TocarEfeitoSonoro(acFimDeJogo, 0.75f);
    }
    mostrarResumo(*this, novoRecorde);
    // Ten coins a point: 250 points pay 2500. The product is made in 64 bits, so 300000000 points
    // give 3000000000 instead of overflowing an int before somaSaturada receives it.
    const int premio = somaSaturada(0, int64_t(10) * pontuacao);
    engine().prefs().setInt("Dinheiro", somaSaturada(lerInteiro(dinheiroTela), premio));
    SalvarJogo(false);  // which saves the prize with it
    dinheiroAlvoFimDeJogo = premio;
    if (engine().prefs().getInt("PartidasJogadas") > 5) setBool(botaoMaisJogos, "Abrir", true);
    // The continue button's refresh may have left this animator at speed 0.
    velocidadeTela(gameOverTela, 1);
    setInt(gameOverTela, "Abrir", 1);
    startRoutine(VerificarBotaoContinuarFimDeJogo(0), "VerificarBotaoContinuarFimDeJogo");
    EstadoAtual = Estado::FimDeJogo;
}

GC::Routine GC::ChamarGameOverEm(float tempo) {
    co_await plat::WaitForSeconds{tempo};
    ChamarGameOver();
}

// Refreshes the continue button, then starts itself again every second for as long as the state is
// FimDeJogo, so the button follows a connection that comes or goes.
GC::Routine GC::VerificarBotaoContinuarFimDeJogo(float tempo) {
    co_await plat::WaitForSeconds{tempo};
    const bool disponivel = !continuou && internetAlcancavel(engine()) && liberado(engine(), relogio);
    if (plat::BoxCollider2D* c = colisor(botaoContinuarGameOver)) c->setEnabled(disponivel);
    if (disponivel) {
        pintarContinuar(botaoContinuarGameOver, kContinuarAtivo, kContinuarAtivoIcone);
        velocidadeTela(gameOverTela, 1);
    } else {
        pintarContinuar(botaoContinuarGameOver, kContinuarInativo, kContinuarInativoIcone);
        plat::Animator* tela = animador(gameOverTela);
        // Holds the screen at its continue step while the button is unavailable. A later pass that
        // finds it available sets the speed back to 1 and the animation goes on.
        if (EstadoAtual == Estado::FimDeJogo && tela && tela->isState("GameOver_Continuar")) tela->speed = 0;
    }
    if (EstadoAtual == Estado::FimDeJogo)
        startRoutine(VerificarBotaoContinuarFimDeJogo(1), "VerificarBotaoContinuarFimDeJogo");
}

// Counts the prize up in a straight line, from 0 to 2500 showing 1250 at half time. Once the time
// is over the target itself is shown, so rounding cannot leave it short. The sum is done in double
// because a float cannot hold every integer above 16777216.
void GC::PassoFimDeJogo() {
    int mostrado = dinheiroAlvoFimDeJogo;
    if (tempoAtualDinheiroFimDeJogo < tempoAlvoDinheiroFimDeJogo) {
        tempoAtualDinheiroFimDeJogo += engine().time().deltaTime;
        const float t = plat::clamp01(tempoAtualDinheiroFimDeJogo / tempoAlvoDinheiroFimDeJogo);
        mostrado = plat::roundHalfEven(dinheiroInicialFimDeJogo +
                                       (double(dinheiroAlvoFimDeJogo) - dinheiroInicialFimDeJogo) * t);
    }
    escreverTexto(dinheiroTelaGameOver, "+" + std::to_string(mostrado));
}
