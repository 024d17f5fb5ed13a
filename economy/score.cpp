#include <string>

#include "core/game_controller.h"
#include "core/scene_access.h"

using GC = GameControllerClassicMode;

namespace {
constexpr int kPrecoMinimo = 10;
constexpr uint8_t kAlfaDisponivel = 255, kAlfaIndisponivel = 130;
}  // namespace

int GC::Arredondar(int valor) {
    // Two significant digits from 100 on: down to tens, hundreds, thousands, ten-thousands.
    const int passo = valor <= 999 ? 10 : valor <= 9999 ? 100 : valor <= 99999 ? 1000 : 10000;
    return valor / passo * passo;
}

void GC::PrintPontuacao() {
    if (pontuacaoAux != float(pontuacao)) {
        PrintValorDeletar();
        // The step grows each frame until it lands on the score, 2 s at the latest.
        pontuacaoTempo += 0.5f * engine().time().deltaTime;
        pontuacaoAux += (float(pontuacao) - pontuacaoAux) * plat::clamp01(pontuacaoTempo);
        jogo::escreverTexto(pontuacaoTela, std::to_string(plat::roundHalfEven(pontuacaoAux)));
        return;
    }
    pontuacaoTempo = 0;
    if (float(pontuacao) > 0.5f * float(engine().prefs().getInt("MelhorPontuacao")))
        jogo::setBool(botaoCompartilharCenario, "fade", true);
}

void GC::PrintValorDeletar() {
    const int bruto = Arredondar(5 * pontuacao);
    jogo::escreverTexto(valorDeletar, std::to_string(bruto <= 0 ? kPrecoMinimo : bruto));

    // After the continue deletions are no longer offered.
    const bool disponivel = jogo::lerInteiro(dinheiroTela) >= jogo::lerInteiro(valorDeletar) && !continuou;
    const uint8_t alfa = disponivel ? kAlfaDisponivel : kAlfaIndisponivel;
    Obj imagem = jogo::filho(botaoDeletarPeca, 0);
    if (plat::SpriteRenderer* s1 = jogo::sprite(imagem)) s1->color.a = alfa;
    if (plat::SpriteRenderer* s2 = jogo::sprite(jogo::filho(imagem, 0))) {
        s2->color.a = alfa;
        if (plat::TextLabel* preco = jogo::rotulo(valorDeletar)) preco->color = s2->color;
    }
}

void GC::PrintValorRecompensa() {
    // A button on screen keeps the amount it offers.
    if (jogo::estaVazio(botaoRecompensa))
        jogo::escreverTexto(valorRecompensa, std::to_string(Arredondar(7 * pontuacao)));
}
