// The waiting piece: its value, its creation at the launcher and its release.
// After a paid deletion the replacement differs from the deleted value and,
// where it can, completes a group on top of some column.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "platform/log.h"
#include "rules/column_tops.h"
#include "rules/neighbour_search.h"
#include "rules/probes.h"
#include "rules/search_calls.h"

using GC = GameControllerClassicMode;
using namespace jogo;

namespace {

constexpr float kAlturaPeca = 1.25f;
constexpr float kEsperaAposImpacto = 0.2f;
constexpr float kFolgaCombo = 0.1f;

// Where each column's probe goes and what it needs.
struct Coluna {
    std::optional<plat::Vec3> pisoVazio;  // slot of an empty column; none skips it
    float limite;                          // the slot is tested only below this height
    bool precisaApoio;
};
const std::array<Coluna, kColunas> kColunasProva{{
    {std::nullopt, 1.2f, false},
    {plat::Vec3{-0.62f, -2.22f, 3}, 0.6f, true},
    {std::nullopt, 1.2f, true},
    {plat::Vec3{0.62f, -2.22f, 3}, 0.6f, true},
    {std::nullopt, 1.2f, false},
}};

// Once a 5 has been made, 5 stays rare: 9 draws in 100 allow it.
int limiteDeValor(const GC& gc) {
    int limite = gc.numeroMaisBaixo;
    if (limite >= 5 && sorteio(gc.engine(), 0, 100) <= 90) limite = 4;
    return limite;
}

bool contem(const std::vector<int>& lista, int v) { return std::find(lista.begin(), lista.end(), v) != lista.end(); }

// The lowest value up to the limit that would complete a group at the
// probe's place and is not listed yet.
void provarValores(GC& gc, BuscaVizinhos& busca, ObjRef sonda, bool apoiada, int limite, std::vector<int>& cabem) {
    for (int v = 1; v <= limite; ++v) {
        sonda->setName(std::to_string(v));
        if (!apoiada || tamanhoEncaixe(gc, busca, sonda) == 0) continue;
        if (contem(cabem, v)) continue;
        cabem.push_back(v);
        return;
    }
}

std::vector<int> valoresQueCabem(GC& gc, int limite) {
    std::vector<int> cabem;
    if (!cabecasPresentes(gc)) return cabem;
    const TopoColunas topo = topoDasColunas(gc);
    ObjRef sonda = gc.scene().create("Sonda");
    sonda->setLocalRotation(kGiroRepouso);
    for (int c = 0; c < kColunas; ++c) {
        const Coluna& coluna = kColunasProva[size_t(c)];
        ObjRef alto = topo[size_t(c)];
        if (!alto && !coluna.pisoVazio) continue;
        sonda->setPosition(alto ? alto->position() + plat::Vec3{0, kAlturaPeca, 0} : *coluna.pisoVazio);
        if (sonda->position().y >= coluna.limite) continue;
        // Each value tried here renames the probe only: the field stays put.
        BuscaVizinhos busca(gc.engine());
        const bool apoiada = !coluna.precisaApoio || (busca.apoioPorU(sonda) && busca.apoioPorR(sonda));
        provarValores(gc, busca, sonda, apoiada, limite, cabem);
    }
    gc.scene().destroyImmediate(sonda);
    return cabem;
}

int sortearDiferente(plat::Engine& motor, int limite, int evitar) {
    if (limite < 2 && evitar >= 1 && evitar <= std::max(limite, 1)) {
        plat::logLine("value limit " + std::to_string(limite) + " leaves no value but " + std::to_string(evitar) +
                      "; using " + std::to_string(evitar == 1 ? 2 : 1));
        return evitar == 1 ? 2 : 1;
    }
    int v = sorteio(motor, 1, limite + 1);
    while (v == evitar) v = sorteio(motor, 1, limite + 1);
    return v;
}

// The fit tests are asked only when their answer is used: after a deletion.
int escolherValor(GC& gc, int limite) {
    const int deletado = gc.ultimoNovoLosango;
    if (deletado == 0) return sorteio(gc.engine(), 1, limite + 1);
    std::vector<int> cabem = valoresQueCabem(gc, limite);
    cabem.erase(std::remove(cabem.begin(), cabem.end(), deletado), cabem.end());
    if (cabem.empty()) return sortearDiferente(gc.engine(), limite, deletado);
    return cabem[size_t(sorteio(gc.engine(), 0, int(cabem.size())))];
}

}  // namespace

void GC::GerarNovoLosango() {
    if (novoLosango) {
        SalvarJogo(true);
        return;
    }
    novoLosango = SpawnarPeca(true);
    if (!novoLosango) return;
    const int limite = limiteDeValor(*this);
    const int valor = escolherValor(*this, limite);
    ultimoNovoLosango = 0;
    VestirPeca(novoLosango, valor);
    PrintValorRecompensa();
    // The offer is decided at once, so the save holds its count: a game
    // closed right after an offer must not come back with one more to make.
    startRoutineNow(AtivarBotaoRecompensa(), "AtivarBotaoRecompensa");
    SalvarJogo(true);
    if (plat::Animator* a = animador(novoLosango)) a->speed = 0;
    startRoutine(LiberarNovoLosango(novoLosango), "LiberarNovoLosango");
}

GC::Routine GC::LiberarNovoLosango(Obj peca) {
    if (Obj rotuloCombo = scene().find("Combo")) {
        const plat::Animator* a = animador(rotuloCombo);
        const float falta = a ? (1 - a->normalizedTime()) * a->currentStateLength() : 0;
        co_await plat::WaitForSeconds{falta + kFolgaCombo};
    } else if (tempoUltimaColisao < kEsperaAposImpacto) {
        co_await plat::WaitForSeconds{kEsperaAposImpacto - tempoUltimaColisao};
    }
    // The piece may have been deleted, and maybe replaced, while we waited.
    if (!peca || !(peca == novoLosango)) co_return;
    TocarEfeitoSonoro(acNovaPeca, 1);
    if (plat::Animator* a = animador(peca)) a->speed = 1;
}
