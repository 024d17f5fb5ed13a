/*
 * Creates pieces from the template, dresses them for a value and reads the value back. The value
 * lives in the object's name: VestirPeca writes it as decimal text and ValorDe parses it, so
 * renaming a piece changes what it is worth.
 */
#include <string>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "core/table_entry.h"
#include "platform/log.h"

using GC = GameControllerClassicMode;

namespace {
// New pieces stand just in front of the launcher marker.
constexpr float kRecuoZ = 0.2f;
}  // namespace

GC::Obj GC::SpawnarPeca(bool cinematico) {
    if (!losangoModel || !losangoProxJogada) {
        plat::logLine("cannot spawn a piece: the piece template or the launcher is missing");
        return {};
    }
    Vec3 lugar = losangoProxJogada->position();
    lugar.z -= kRecuoZ;
    Obj peca = scene().instantiate(losangoModel, lugar, losangoModel->rotation());
    if (plat::RigidBody2D* corpo = jogo::corpo(peca)) corpo->setKinematic(cinematico);
    jogo::setBool(jogo::filho(peca, "Conteudo"), "Deletando", false);
    return peca;
}

void GC::VestirPeca(Obj peca, int valor) {
    if (!peca) return;
    peca->setName(std::to_string(valor));
    // Values start at 1 and the tables at 0, so value 1 takes entry 0. Without an entry the piece
    // keeps the template's look.
    if (const Color32* cor = jogo::entrada(coresLosangos, valor - 1, "coresLosangos"))
        if (plat::SpriteRenderer* fundoPeca = jogo::sprite(jogo::filho(peca, "CorFundo")))
            fundoPeca->color = *cor;
    if (const plat::SpriteId* numero = jogo::entrada(spritesLosangos, valor - 1, "spritesLosangos"))
        if (plat::SpriteRenderer* s = jogo::sprite(jogo::filho(jogo::filho(peca, "Conteudo"), "Numero")))
            s->sprite = *numero;
}

// Returns 0 for an empty reference or a name that is not a number, so callers can add the result
// without checking.
int GC::ValorDe(Obj peca) {
    if (!peca) return 0;
    if (auto valor = jogo::parseInt32(peca->name())) return *valor;
    plat::logLine("object '" + peca->name() + "' is not a piece: its name is not a value");
    return 0;
}
