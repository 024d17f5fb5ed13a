// The money-for-an-advert button and the two rewards adverts pay.
#include <algorithm>

#include "core/game_controller.h"
#include "core/mundo_externo.h"
#include "core/scene_access.h"
#include "core/table_entry.h"
#include "effects/money_popup.h"
#include "save/saved_game_text.h"

using GC = GameControllerClassicMode;
using namespace jogo;

namespace {

constexpr int kValorSete = 6;  // colour entry of value 7, used by reward pulses

bool podeOferecer(const GC& gc) {
    return gc.pecas->childCount() > 9 && gc.jogadasSequenciais >= 5 && internetAlcancavel(gc.engine()) &&
           liberado(gc.engine(), gc.relogio) && estaVazio(gc.botaoRecompensa) && gc.vezesBotaoRecompensaApareceu <= 2 &&
           !gc.continuou;
}

// The chance grows with the score against the best score (at least 400).
bool sorteiaOferta(const GC& gc) {
    int referencia = std::max(400, gc.engine().prefs().getInt("MelhorPontuacao"));
    int a = plat::roundHalfEven(double(gc.pontuacao) / referencia * 100.0);
    int r = sorteio(gc.engine(), 0, 100);
    return r <= std::min(a, 35);
}

// Real SDKs may report the reward when the video ends and the close only
// when the player leaves the advert, seconds later: a reward waits for that
// close, so that the closed handler's return to the previous state comes
// first and the reward's effects are what stands. Ready at once when the
// advert is already gone, as it is when both events come together.
struct AposFecharPropaganda : plat::WaitUntil {
    explicit AposFecharPropaganda(const GC& gc)
        : plat::WaitUntil{[&gc] { return gc.EstadoAtual != Estado::CarregandoPropaganda; }} {}
    bool await_ready() const { return condition(); }
};

}  // namespace

GC::Routine GC::AtivarBotaoRecompensa() {
    if (!pecas || !podeOferecer(*this) || !sorteiaOferta(*this)) co_return;
    setBool(botaoRecompensa, "Mostrar", true);
    vezesBotaoRecompensaApareceu += 1;
    startRoutine(DesativarBotaoRecompensa(), "DesativarBotaoRecompensa");
    jogadasSequenciais = 0;
    TocarEfeitoSonoro(acBotaoRecompensa, 0.3f);
}

GC::Routine GC::DesativarBotaoRecompensa() {
    co_await plat::WaitForSeconds{8.2f};
    if (estaVazio(telaCarregandoPropagandaRecompensa)) setBool(botaoRecompensa, "Mostrar", false);
    co_await plat::WaitForSeconds{0.7f};
    startRoutine(FimDeJogoParcial(), "FimDeJogoParcial");
}

void GC::GanhouRecompensaBotao(void*, const plat::AdReward&) {
    startRoutine(GanhouRecompensaBotao(), "GanhouRecompensaBotao");
}

GC::Routine GC::GanhouRecompensaBotao() {
    co_await plat::WaitEndOfFrame{};
    co_await plat::WaitForSeconds{0.1f};
    co_await plat::WaitEndOfFrame{};
    AposFecharPropaganda fechada(*this);
    co_await fechada;
    // The amount on the button when the advert paid; the display may be
    // refreshed for a new offer before the money lands.
    const int recompensa = lerInteiro(valorRecompensa);
    // The money and the saved game land together, in one save.
    const int pago = somaSaturada(lerInteiro(dinheiroTela), recompensa);
    engine().prefs().setInt("Dinheiro", pago);
    setBool(botaoRecompensa, "Mostrar", false);
    escreverTexto(dinheiroTelaPropaganda, texto(valorRecompensa));
    RemoverBanner();
    vezesBotaoRecompensaApareceu = 3;
    SalvarJogo(true, pago);
    co_await plat::WaitForSeconds{1.35f};
    escreverTexto(dinheiroTela, std::to_string(somaSaturada(lerInteiro(dinheiroTela), recompensa)));
    mostrarDinheiro(*this, instaciaDinheiroGanho, "+" + std::to_string(recompensa));
    SalvarJogo(true);
    const Color32* cor = entrada(coresLosangos, kValorSete, "coresLosangos");
    const Obj* cabeca = entrada(losangosFundo, 14, "losangosFundo");
    if (cor && cabeca && cabeca->alive()) Pulso(*cor, (*cabeca)->position());
    if (plat::GameObject* fechar = botaoFecharPropaganda.get()) fechar->setActive(false);
    TocarEfeitoSonoro(acRecompensa, 1);
}

void GC::GanhouRecompensaContinuar(void*, const plat::AdReward&) {
    startRoutine(GanhouRecompensaContinuar(), "GanhouRecompensaContinuar");
}

GC::Routine GC::GanhouRecompensaContinuar() {
    co_await plat::WaitEndOfFrame{};
    co_await plat::WaitForSeconds{0.1f};
    co_await plat::WaitEndOfFrame{};
    AposFecharPropaganda fechada(*this);
    co_await fechada;
    contabilizar = false;
    RemoverBanner();
    continuou = true;
    AbrirBuraco("AbrirTodos");
    EstadoAtual = Estado::Caindo;
    if (plat::BoxCollider2D* c = colisor(botaoContinuarGameOver)) c->setEnabled(false);
    if (plat::Animator* tela = animador(gameOverTela)) {
        tela->speed = 1;
        tela->setInteger("Abrir", 0);
    }
    setBool(botaoMaisJogos, "Abrir", false);
    tempoAtualDinheiroFimDeJogo = 0;
    dinheiroInicialFimDeJogo = dinheiroAlvoFimDeJogo;
    if (plat::GameObject* fechar = botaoFecharPropaganda.get()) fechar->setActive(false);
    TocarEfeitoSonoro(acRecompensa, 1);
}
