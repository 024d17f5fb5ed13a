#pragma once
// One neighbour search over a field that holds still while it runs. Its
// passes (the group, the target choice, the group again from its target)
// probe the same pieces over and over, so each distinct probe is cast once
// and kept here for the length of the search. A search belongs to the
// engine it was made for: two games never share one.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "platform/engine.h"

namespace jogo {

using plat::ObjRef;

using Grupo = std::vector<GameControllerClassicMode::Combinacoes>;

// Whether some record of the group holds `peca`.
bool listada(const Grupo& grupo, ObjRef peca);

class BuscaVizinhos {
public:
    explicit BuscaVizinhos(plat::Engine& motor);
    BuscaVizinhos(const BuscaVizinhos&) = delete;
    BuscaVizinhos& operator=(const BuscaVizinhos&) = delete;

    // The ray that starts one unit from `centro` on the -eixo side and runs
    // back towards it along eixo.
    std::optional<plat::RayHit> sondar(plat::Vec2 centro, plat::Vec2 eixo);
    // The two probes that find the pieces diagonally below: along -u, then -r.
    bool apoioPorU(ObjRef peca);
    bool apoioPorR(ObjRef peca);

    // Appends the pieces that bear `peca`'s name, touch it directly or
    // through each other and are not listed yet; each record's target is
    // the piece it was found from, one level up.
    void coletar(Grupo& grupo, ObjRef peca, int index);

    // Size of the group a piece of `valor` resting at `posicao` would
    // complete, itself included; 0 when it would complete none. Nothing in
    // the scene is touched.
    std::size_t encaixeEm(plat::Vec2 posicao, int valor);

private:
    struct Sonda {
        plat::Vec2 origem, eixo;
        std::optional<plat::RayHit> acerto;
    };
    void coletarDe(Grupo& grupo, plat::Vec2 centro, const std::array<plat::Vec2, 4>& eixos, const std::string& nome,
                   ObjRef origem, int index);

    const plat::Physics& fisica_;
    const plat::LayerMask mascara_;  // the piece layer of the engine's scene
    std::vector<Sonda> sondas_;
};

}  // namespace jogo
