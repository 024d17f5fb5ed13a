#include "rules/fall_order.h"

#include <algorithm>
#include <array>

using GC = GameControllerClassicMode;
using plat::ObjRef;

namespace jogo {
namespace {

constexpr int kMaiorValor = 6;  // higher values are never searched at rest

bool buscado(int valor) { return valor >= 1 && valor <= kMaiorValor; }

struct NaFila {
    ObjRef peca;
    int valor;
};

// One arrival: the piece goes to the newest end, the list is rebuilt value
// by value from 1 to 6, each walked from the newest entry back (values
// above 6 drop out), and the last launched piece goes in front.
void chegou(std::vector<NaFila>& fila, std::vector<NaFila>& nova, const NaFila& go, const NaFila* ultima) {
    std::erase_if(fila, [&](const NaFila& e) { return e.peca == go.peca; });
    fila.push_back(go);
    // A counting sort: where each value's run starts, then the entries
    // placed newest first.
    std::array<size_t, kMaiorValor + 2> inicio{};
    for (const NaFila& e : fila)
        if (buscado(e.valor)) ++inicio[size_t(e.valor) + 1];
    for (size_t v = 1; v < inicio.size(); ++v) inicio[v] += inicio[v - 1];
    nova.resize(inicio.back());
    for (size_t i = fila.size(); i-- > 0;)
        if (buscado(fila[i].valor)) nova[inicio[size_t(fila[i].valor)]++] = fila[i];
    if (ultima) {
        std::erase_if(nova, [&](const NaFila& e) { return e.peca == ultima->peca; });
        nova.insert(nova.begin(), *ultima);
    }
    fila.swap(nova);
}

}  // namespace

void registrarQuedas(GC& gc, const std::vector<ObjRef>& chegadas) {
    if (chegadas.empty()) return;
    std::vector<NaFila> fila, nova;
    fila.reserve(gc.ordemQueda.size() + chegadas.size() + 1);
    nova.reserve(fila.capacity());
    // Pieces destroyed since the last recording leave the list.
    for (ObjRef p : gc.ordemQueda)
        if (p) fila.push_back({p, GC::ValorDe(p)});
    const NaFila ultima{gc.ultimaPeca, gc.ultimaPeca ? GC::ValorDe(gc.ultimaPeca) : 0};
    for (ObjRef go : chegadas) chegou(fila, nova, {go, GC::ValorDe(go)}, gc.ultimaPeca ? &ultima : nullptr);
    gc.ordemQueda.clear();
    for (const NaFila& e : fila) gc.ordemQueda.push_back(e.peca);
}

}  // namespace jogo
