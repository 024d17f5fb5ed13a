#include "bench/field_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "bench/play_run.h"
#include "core/game_controller.h"
#include "core/scene_access.h"
#include "scene/field_geometry.h"
#include "scene/scene_builder.h"
#include "support/wall_top.h"

namespace bench {
namespace {

using GC = GameControllerClassicMode;
using plat::ObjRef;

constexpr float kEmCelula = 0.08f;      // a resting piece this near a cell sits in it
constexpr float kNaCelula = 0.25f;      // a launch judged this near a cell rests in it
constexpr float kParada = 0.02f;        // slower is at rest, as the settle check has it
constexpr float kDepoisDoShake = 1.0f;  // a throw is watched this long past the last stroke
constexpr int kQuadrosParada = 5;       // frames at rest that make a launch's rest

float rapidez(ObjRef p) {
    const plat::RigidBody2D* c = jogo::corpo(p);
    if (!c) return 0;
    const plat::Vec2 v = c->velocity();
    return std::hypot(v.x, v.y);
}

std::vector<ObjRef> pecas(const GC& gc) { return gc.pecas ? gc.pecas->children() : std::vector<ObjRef>{}; }

// The cell nearest to p and how far it is.
std::pair<int, float> celulaDe(const GC& gc, plat::Vec3 p) {
    std::pair<int, float> melhor{-1, 1e9f};
    for (size_t i = 0; i < gc.losangosFundo.size(); ++i) {
        const plat::Vec3 c = gc.losangosFundo[i]->position();
        const float d = std::hypot(p.x - c.x, p.y - c.y);
        if (d < melhor.second) melhor = {int(i), d};
    }
    return melhor;
}

struct Resultado {
    float maiorSubida = 0;         // in the game's own shakes
    float maiorSubidaCelular = 0;  // in shakes of the phone, which jostle the pile on purpose
    int acimaDoTopo = 0;
    int lancamentos = 0, naPrevia = 0, previasDuplas = 0, sumiram = 0;
};

class Observador {
public:
    void operator()(plat::Engine& engine) {
        GC* gc = conteudo::controlador(engine.scene());
        if (!gc) return;
        if (gc != gc_) {  // a new game: a fresh scene and controller
            gc_ = gc;
            alturas_.clear();
            lancada_ = {};
        }
        shakes(*gc);
        topo(*gc);
        lancamentos(*gc);
    }
    Resultado r;

private:
    bool comecou(const GC& gc) const {
        const float pct = gc.porcentagemShake;
        return pct > 0 && (pctAntes_ <= 0 || pct > pctAntes_ + 1e-4f ||
                           (pct == pctAntes_ && gc.tempoAtualShake < tempoAntes_));
    }
    // Resting pieces in their cells when a shake starts are watched till it
    // has played out; pieces sliding into a merge are not thrown.
    void shakes(const GC& gc) {
        if (comecou(gc)) {
            janela_ = kDepoisDoShake;
            celular_ = false;
            for (ObjRef p : pecas(gc)) {
                const auto [celula, d] = celulaDe(gc, p->position());
                if (celula >= 0 && d < kEmCelula && rapidez(p) <= kParada && !alturas_.count(p))
                    alturas_[p] = gc.losangosFundo[size_t(celula)]->position().y;
            }
        }
        celular_ = celular_ || gc.balancouCelular;
        pctAntes_ = gc.porcentagemShake;
        tempoAntes_ = gc.tempoAtualShake;
        if (gc.porcentagemShake <= 0) janela_ -= gc.engine().time().deltaTime;
        if (janela_ <= 0) {
            alturas_.clear();
            return;
        }
        if (gc.EstadoAtual == Estado::UnindoCombinacoes) {
            for (const GC::Combinacoes& c : gc.combinacoes) alturas_.erase(c.peca);
            return;
        }
        float& maior = celular_ ? r.maiorSubidaCelular : r.maiorSubida;
        for (const auto& [p, y] : alturas_)
            if (p && p->parent() == gc.pecas) maior = std::max(maior, p->position().y - y);
    }
    // Against the walls where they stand: a shake carries them, and the
    // pieces they hold, up to 0.39 above their rest.
    void topo(const GC& gc) {
        const float alto = vantorel::test::topoDasParedes(gc);
        for (ObjRef p : pecas(gc))
            if (p->position().y > alto && acima_.insert(p).second) ++r.acimaDoTopo;
    }
    std::vector<int> marcas(const GC& gc) const {
        std::vector<int> m;
        if (gc.previaPouso)
            for (ObjRef marca : gc.previaPouso->children())
                if (marca->activeSelf()) m.push_back(celulaDe(gc, marca->position()).first);
        return m;
    }
    // A launch is judged at its first rest: a merge freezing the pile, the
    // turn's end, or a few frames without moving.
    void lancamentos(const GC& gc) {
        if (!lancada_ && espera_ && espera_->parent() == gc.pecas) {
            lancada_ = espera_;
            previa_ = previaAntes_;
            parada_ = 0;
        }
        if (gc.EstadoAtual == Estado::Jogando && gc.novoLosango) {
            espera_ = gc.novoLosango;
            previaAntes_ = marcas(gc);
        }
        if (!lancada_) return;
        if (!lancada_.alive()) {
            ++r.sumiram;
            lancada_ = {};
            return;
        }
        parada_ = rapidez(lancada_) <= kParada ? parada_ + 1 : 0;
        if (gc.EstadoAtual != Estado::UnindoCombinacoes && gc.EstadoAtual != Estado::Jogando &&
            parada_ < kQuadrosParada)
            return;
        const auto [celula, d] = celulaDe(gc, lancada_->position());
        ++r.lancamentos;
        r.previasDuplas += previa_.size() > 1;
        if (d < kNaCelula && std::find(previa_.begin(), previa_.end(), celula) != previa_.end()) ++r.naPrevia;
        lancada_ = {};
        espera_ = {};
    }

    const GC* gc_ = nullptr;
    std::unordered_map<ObjRef, float> alturas_;  // watched pieces and their cells' heights
    std::unordered_set<ObjRef> acima_;
    float janela_ = 0, pctAntes_ = 0, tempoAntes_ = 0;
    bool celular_ = false;  // the watched shake is, or took over, a phone shake
    ObjRef espera_, lancada_;
    std::vector<int> previaAntes_, previa_;
    int parada_ = 0;
};

}  // namespace

std::vector<Figure> fieldFigures(int games) {
    Observador o;
    const PlayResult jogo = playGames(7, games, false, 0, [&o](plat::Engine& engine) { o(engine); });
    const Resultado& r = o.r;
    std::fprintf(stderr,
                 "field: %d games, %d launches judged (%d with two candidate cells, %d merged away first), "
                 "highest rise %.3f (%.3f in phone shakes), %d pieces above the wall top\n",
                 jogo.games, r.lancamentos, r.previasDuplas, r.sumiram, r.maiorSubida, r.maiorSubidaCelular,
                 r.acimaDoTopo);
    const std::string n = std::to_string(games) + " games";
    const bool ok = jogo.finished;
    // A piece in the top cell that rises more than this is above the walls.
    const float folga = conteudo::campo::kParedeAlto - conteudo::campo::kCelulasAltas.front();
    Figure subida{"field, highest rise of a resting piece in the game's own shakes, " + n, r.maiorSubida, "", true, folga, ok};
    Figure acima{"field, pieces above the wall top, " + n, double(r.acimaDoTopo), "", true, 0, ok};
    Figure previa{"field, launches resting in the previewed cell, " + n, 0, " %", false, 95, ok && r.lancamentos > 0};
    if (previa.measured) previa.value = 100.0 * r.naPrevia / r.lancamentos;
    return {subida, acima, previa};
}

}  // namespace bench
