// Groups of equal touching pieces. The combination list and the fit list are
// filled by one procedure; only the combination search picks a target.
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "rules/neighbour_search.h"
#include "rules/search_calls.h"

using GC = GameControllerClassicMode;
using jogo::BuscaVizinhos;

namespace {

// The member that, raised by one, would join the largest group of pieces
// already of that value; the earliest wins a tie. None when no member would.
GC::Obj escolherAlvo(GC& gc, BuscaVizinhos& busca) {
    std::vector<GC::Obj> membros;
    for (const GC::Combinacoes& c : gc.combinacoes) membros.push_back(c.peca);
    GC::Obj melhor;
    std::size_t melhorTamanho = 0;
    for (GC::Obj q : membros) {
        if (!q) continue;
        const std::string nome = q->name();
        q->setName(std::to_string(GC::ValorDe(q) + 1));
        const std::size_t tamanho = jogo::tamanhoEncaixe(gc, busca, q);
        q->setName(nome);
        if (tamanho > melhorTamanho) {
            melhor = q;
            melhorTamanho = tamanho;
        }
    }
    return melhor;
}

}  // namespace

namespace jogo {

bool haEncaixe(GC& gc, BuscaVizinhos& busca, ObjRef peca, int index) {
    if (!peca) return false;
    busca.coletar(gc.encaixes, peca, index);
    return gc.encaixes.size() > 2;
}

bool haCombinacoes(GC& gc, BuscaVizinhos& busca, ObjRef peca, int index) {
    if (!peca) return false;
    busca.coletar(gc.combinacoes, peca, index);
    if (index != 0 || gc.combinacoes.size() <= 2) return false;
    if (gc.pecaCertaCombinacaoEncontrada) return true;
    ObjRef alvo = escolherAlvo(gc, busca);
    gc.pecaCertaCombinacaoEncontrada = true;
    if (!alvo) return true;
    // Rebuild the group from the chosen target so that it becomes record 0.
    gc.combinacoes = {GC::Combinacoes(alvo, alvo, 0)};
    if (haCombinacoes(gc, busca, alvo, 0)) armarUniao(gc);
    return true;
}

}  // namespace jogo

bool GC::VerificarSeEstaNaTabela(Obj pecaAux) { return jogo::listada(combinacoes, pecaAux); }

bool GC::VerificarSeEstaNaTabelaDeEncaixe(Obj pecaAux) { return jogo::listada(encaixes, pecaAux); }

bool GC::HaEncaixe(Obj pecaVerificar, int index) {
    BuscaVizinhos busca(engine());
    return jogo::haEncaixe(*this, busca, pecaVerificar, index);
}

bool GC::HaCombinacoes(Obj pecaVerificar, int index) {
    BuscaVizinhos busca(engine());
    return jogo::haCombinacoes(*this, busca, pecaVerificar, index);
}
