/*
 * Shared explosions and sounds for values on the board. explodir clones a template, colours it
 * through corDoValor and corInicialExplosao, and schedules its removal; the sound helpers pick a
 * clip and hand it to TocarEfeitoSonoro.
 */
#include "effects/feedback_steps.h"

#include "core/scene_access.h"
#include "core/table_entry.h"
#include "platform/log.h"

namespace jogo {

using GC = GameControllerClassicMode;

namespace {
constexpr plat::Color32 kBranco{255, 255, 255, 255};
constexpr float kClareamento = 0.25f;
}  // namespace

plat::Color32 corDoValor(const GC& gc, int valor) {
    // Value 0 asks for entry -1, which entrada logs and replaces with entry 0; white is left for
    // an empty table.
    const plat::Color32* cor = entrada(gc.coresLosangos, valor - 1, "coresLosangos");
    return cor ? *cor : kBranco;
}

void corInicialExplosao(ObjRef efeito, plat::Color32 cor) {
    if (plat::ParticleEffect* p = comp<plat::ParticleEffect>(efeito)) {
        p->startColorMin = cor;
        p->startColorMax = plat::lerpColor(cor, kBranco, kClareamento);
    }
}

ObjRef explodir(GC& gc, ObjRef modelo, plat::Vec3 lugar, float rotacao, int valor, float vida) {
    if (!modelo) {
        // The caller gets an empty reference in this case.
        plat::logLine("explosion template missing; no explosion shown");
        return {};
    }
    ObjRef efeito = gc.scene().instantiate(modelo, lugar, rotacao);
    corInicialExplosao(efeito, corDoValor(gc, valor));
    gc.startRoutine(gc.DestruirEm(efeito, vida), "DestruirEm");
    return efeito;
}

void tocarDaLista(GC& gc, const std::vector<plat::AudioClipRef>& lista, int i, float vol,
                  std::string_view nomeLista) {
    // An empty list gives null, and then no sound plays.
    if (const plat::AudioClipRef* clip = entrada(lista, i, nomeLista)) gc.TocarEfeitoSonoro(*clip, vol);
}

void tocarJuncaoEGrave(GC& gc, int r) {
    // r is a zero-based index, so a pick of 1 takes the second entry.
    tocarDaLista(gc, gc.acJuncao, r, 0.5f, "acJuncao");
    tocarDaLista(gc, gc.acGrave, r, 0.35f, "acGrave");
}

}  // namespace jogo
