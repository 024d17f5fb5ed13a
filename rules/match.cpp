// Groups of equal touching pieces. The combination list and the fit list are
// filled by one procedure; only the combination search picks a target.
#include <algorithm>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "rules/probes.h"
#include "rules/search_calls.h"

using GC = GameControllerClassicMode;

namespace {

using Lista = std::vector<GC::Combinacoes>;

bool contem(const Lista& lista, GC::Obj peca) {
    return std::any_of(lista.begin(), lista.end(), [&](const GC::Combinacoes& c) { return c.peca == peca; });
}

// Appends the neighbours of p that bear its name and are not listed yet,
// then visits every record from the first of them to the end of the list,
// which grows as deeper visits append.
void coletar(GC& gc, Lista GC::*lista, bool (GC::*listada)(GC::Obj), GC::Obj p, int index) {
    const std::string nome = p->name();
    std::size_t novos = 0;
    for (plat::Vec2 eixo : jogo::eixosDaPeca(p)) {
        auto hit = jogo::sondar(p, eixo);
        if (!hit || !hit->collider || !hit->object) continue;
        if (hit->object->name() != nome || (gc.*listada)(hit->object)) continue;
        (gc.*lista).emplace_back(hit->object, p, index + 1);
        ++novos;
    }
    for (std::size_t i = (gc.*lista).size() - novos; i < (gc.*lista).size(); ++i) {
        GC::Obj proxima = (gc.*lista)[i].peca;
        if (proxima) coletar(gc, lista, listada, proxima, index + 1);
    }
}

// The member that, raised by one, would join the largest group of pieces
// already of that value; the earliest wins a tie. None when no member would.
GC::Obj escolherAlvo(GC& gc) {
    std::vector<GC::Obj> membros;
    for (const GC::Combinacoes& c : gc.combinacoes) membros.push_back(c.peca);
    GC::Obj melhor;
    std::size_t melhorTamanho = 0;
    for (GC::Obj q : membros) {
        if (!q) continue;
        const std::string nome = q->name();
        q->setName(std::to_string(GC::ValorDe(q) + 1));
        const std::size_t tamanho = jogo::tamanhoEncaixe(gc, q);
        q->setName(nome);
        if (tamanho > melhorTamanho) {
            melhor = q;
            melhorTamanho = tamanho;
        }
    }
    return melhor;
}

}  // namespace

bool GC::VerificarSeEstaNaTabela(Obj pecaAux) { return contem(combinacoes, pecaAux); }

bool GC::VerificarSeEstaNaTabelaDeEncaixe(Obj pecaAux) { return contem(encaixes, pecaAux); }

bool GC::HaEncaixe(Obj pecaVerificar, int index) {
    if (!pecaVerificar) return false;
    coletar(*this, &GC::encaixes, &GC::VerificarSeEstaNaTabelaDeEncaixe, pecaVerificar, index);
    return encaixes.size() > 2;
}

bool GC::HaCombinacoes(Obj pecaVerificar, int index) {
    if (!pecaVerificar) return false;
    coletar(*this, &GC::combinacoes, &GC::VerificarSeEstaNaTabela, pecaVerificar, index);
    if (index != 0 || combinacoes.size() <= 2) return false;
    if (pecaCertaCombinacaoEncontrada) return true;
    Obj alvo = escolherAlvo(*this);
    pecaCertaCombinacaoEncontrada = true;
    if (!alvo) return true;
    // Rebuild the group from the chosen target so that it becomes record 0.
    combinacoes = {Combinacoes(alvo, alvo, 0)};
    if (HaCombinacoes(alvo, 0)) jogo::armarUniao(*this);
    return true;
}
