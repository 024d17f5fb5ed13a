#include "rules/neighbour_search.h"

#include <algorithm>

#include "pieces/piece_layer.h"
#include "rules/probes.h"

namespace jogo {

using GC = GameControllerClassicMode;

bool listada(const Grupo& grupo, ObjRef peca) {
    return std::any_of(grupo.begin(), grupo.end(), [&](const GC::Combinacoes& c) { return c.peca == peca; });
}

BuscaVizinhos::BuscaVizinhos(plat::Engine& motor) : fisica_(motor.physics()), mascara_(mascaraPecas(motor.scene())) {}

std::optional<plat::RayHit> BuscaVizinhos::sondar(plat::Vec2 centro, plat::Vec2 eixo) {
    const plat::Vec2 origem{centro.x - eixo.x, centro.y - eixo.y};
    for (const Sonda& s : sondas_)
        if (s.origem == origem && s.eixo == eixo) return s.acerto;
    sondas_.push_back({origem, eixo, fisica_.raycast(origem, eixo, kAlcanceSonda, mascara_)});
    return sondas_.back().acerto;
}

bool BuscaVizinhos::apoioPorU(ObjRef peca) { return sondar(peca->position().xy(), peca->up().xy()).has_value(); }
bool BuscaVizinhos::apoioPorR(ObjRef peca) { return sondar(peca->position().xy(), peca->right().xy()).has_value(); }

void BuscaVizinhos::coletar(Grupo& grupo, ObjRef peca, int index) {
    coletarDe(grupo, peca->position().xy(), eixosDaPeca(peca), peca->name(), peca, index);
}

// After the new neighbours are listed, every record from the first of them
// to the end of the list is visited; the list grows as deeper visits append.
void BuscaVizinhos::coletarDe(Grupo& grupo, plat::Vec2 centro, const std::array<plat::Vec2, 4>& eixos,
                              const std::string& nome, ObjRef origem, int index) {
    std::size_t novos = 0;
    for (plat::Vec2 eixo : eixos) {
        auto hit = sondar(centro, eixo);
        if (!hit || !hit->collider || !hit->object) continue;
        if (hit->object->name() != nome || listada(grupo, hit->object)) continue;
        grupo.emplace_back(hit->object, origem, index + 1);
        ++novos;
    }
    for (std::size_t i = grupo.size() - novos; i < grupo.size(); ++i) {
        ObjRef proxima = grupo[i].peca;
        if (proxima) coletar(grupo, proxima, index + 1);
    }
}

// The piece that is not there heads the list as an empty record, so that
// the group counts it and nothing can list it again.
std::size_t BuscaVizinhos::encaixeEm(plat::Vec2 posicao, int valor) {
    Grupo grupo{GC::Combinacoes(ObjRef(), ObjRef(), 0)};
    coletarDe(grupo, posicao, eixosDeRepouso(), std::to_string(valor), ObjRef(), 0);
    return grupo.size() > 2 ? grupo.size() : 0;
}

}  // namespace jogo
