#include "rules/fall_order.h"

#include <algorithm>

using GC = GameControllerClassicMode;
using plat::ObjRef;

namespace jogo {
namespace {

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
    nova.clear();
    for (int v = 1; v <= 6; ++v)
        for (size_t i = fila.size(); i-- > 0;)
            if (fila[i].valor == v) nova.push_back(fila[i]);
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
