/*
 * Gathers the game's state into one JSON object, which is written out as indented text or hashed
 * for replays to compare. The object joins the controller's values, the visible texts, the random
 * seed and the preferences. Whatever is added to it also enters stateHash, so recordings made
 * before such a change would no longer match.
 */
#include "app/state_dump.h"

#include <nlohmann/json.hpp>

#include "app/output_files.h"
#include "core/game_controller.h"
#include "core/scene_access.h"
#include "platform/log.h"
#include "platform/scene/render_components.h"
#include "scene/scene_builder.h"
#include "timecheck/tempo.h"

namespace app {
namespace {

using nlohmann::json;
using GC = GameControllerClassicMode;

json displays(const GC& gc) {
    return {{"score", jogo::texto(gc.pontuacaoTela)},     {"best", jogo::texto(gc.melhorPontuacaoTela)},
            {"money", jogo::texto(gc.dinheiroTela)},      {"price", jogo::texto(gc.valorDeletar)},
            {"reward", jogo::texto(gc.valorRecompensa)}};
}

json pecas(const GC& gc) {
    json lista = json::array();
    // Without a board object the list stays empty rather than being left out.
    if (plat::GameObject* campo = gc.pecas.get())
        for (plat::ObjRef peca : campo->children()) {
            const plat::Vec3 p = peca->position();
            lista.push_back({{"valor", GC::ValorDe(peca)}, {"x", p.x}, {"y", p.y}});
        }
    return lista;
}

json estadoJogo(const GC& gc) {
    json j;
    j["estado"] = nomeEstado(gc.EstadoAtual);
    j["pontuacao"] = gc.pontuacao;
    j["displays"] = displays(gc);
    // Null stands for no piece, so the key is present either way.
    j["novoLosango"] = gc.novoLosango ? json(GC::ValorDe(gc.novoLosango)) : json(nullptr);
    j["pecas"] = pecas(gc);
    if (const Tempo* tempo = jogo::comp<Tempo>(gc.relogio)) j["liberado"] = tempo->Liberado();
    return j;
}

std::string caminho(plat::ObjRef o) {
    std::string c = o->name();
    // Each ancestor is put in front, so c under b under a gives "a/b/c".
    for (plat::ObjRef p = o->parent(); p; p = p->parent()) c = p->name() + "/" + c;
    return c;
}

// What the player can read now: every shown, non-empty text label.
json textosVisiveis(const plat::Scene& cena) {
    json lista = json::array();
    for (plat::ObjRef o : cena.allObjects()) {
        // An inactive object, itself or through a parent, counts as having no label.
        const plat::TextLabel* t = o->activeInHierarchy() ? o->getComponent<plat::TextLabel>() : nullptr;
        if (t && t->enabled && t->color.a > 0 && !t->text.empty())
            lista.push_back({{"object", caminho(o)}, {"text", t->text}});
    }
    return lista;
}

json state(plat::Engine& engine) {
    json j = json::object();
    // This assignment replaces the whole object, so the shared keys have to be added after it.
    // Without a controller they are the only ones.
    if (const GC* gc = conteudo::controlador(engine.scene())) j = estadoJogo(*gc);
    j["texts"] = textosVisiveis(engine.scene());
    j["seed"] = engine.random().seed();
    // With exceptions off, text that does not parse gives a discarded value instead of throwing.
    j["prefs"] = json::parse(engine.prefs().toJson(), nullptr, false);
    return j;
}

}  // namespace

std::string stateJson(plat::Engine& engine) { return state(engine).dump(2); }

// FNV-1a over the state's text. The time check's own flag is left out: a
// replay runs no time check, it gives back the verdicts the game read.
uint64_t stateHash(plat::Engine& engine) {
    json j = state(engine);
    // Erasing a key that is absent does nothing, so a scene without the controller or its clock
    // passes through here too.
    j.erase("liberado");
    uint64_t h = 1469598103934665603ull;
    // json keeps its object keys sorted, so the order in which fields were added does not affect
    // the hash.
    for (unsigned char c : j.dump()) h = (h ^ c) * 1099511628211ull;
    return h;
}

bool writeState(plat::Engine& engine, const std::string& path) { return writeOutputFile(path, stateJson(engine) + "\n"); }

}  // namespace app
