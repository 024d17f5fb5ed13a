#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "platform/audio/audio.h"

using GC = GameControllerClassicMode;

namespace {

// A points pop-up's highlight is this tall; pop-ups this close in x overlap.
constexpr float kPassoPopup = 0.45f;
constexpr float kLarguraPopup = 1.3f;
constexpr float kFolga = 1e-3f;  // pop-ups exactly one step apart already clear each other

// The height at which a pop-up clears every live clone of its template:
// it stacks under one it would land on, away from the score above them.
float livreDosVivos(const plat::ObjRef modelo, plat::Vec3 p) {
    std::vector<plat::Vec3> vivos;
    for (plat::ObjRef o : modelo->scene().roots())
        if (o != modelo && o->activeSelf() && o->name() == modelo->name()) vivos.push_back(o->position());
    // Highest first: moving under one never brings it back onto one above.
    std::sort(vivos.begin(), vivos.end(), [](plat::Vec3 a, plat::Vec3 b) { return a.y > b.y; });
    for (const plat::Vec3& v : vivos)
        if (std::fabs(v.x - p.x) < kLarguraPopup && std::fabs(v.y - p.y) < kPassoPopup - kFolga) p.y = v.y - kPassoPopup;
    return p.y;
}

}  // namespace

void GC::TocarEfeitoSonoro(Clip somAtual, float vol) {
    if (engine().prefs().getInt("Som") == 0) return;
    plat::AudioSource* principal = jogo::comp<plat::AudioSource>(efeitosSonoros);
    if (!principal) return;
    if (!principal->isPlaying()) {
        principal->clip = somAtual;
        principal->play();
        principal->setVolume(vol);
        return;
    }
    // The main voice is busy: an extra voice lives exactly as long as its clip.
    Obj voz = scene().instantiate(efeitosSonoros);
    plat::AudioSource* extra = jogo::comp<plat::AudioSource>(voz);
    if (!extra) return;
    extra->clip = somAtual;
    extra->play();
    extra->setVolume(vol);
    const float comprimento = somAtual ? somAtual->length() : 0.f;
    const float tom = extra->pitch > 0 ? extra->pitch : 1.f;
    startRoutine(DestruirEm(voz, comprimento / tom), "DestruirEm");
}

GC::Routine GC::Vibrar(int tempoV) {
    if (engine().prefs().getInt("Vibrar") == 0) co_return;
    engine().device().vibrate(tempoV);
    co_await plat::WaitNextFrame{};
}

GC::Routine GC::DestruirEm(Obj obj, float tempo) {
    co_await plat::WaitForSeconds{tempo};
    if (obj) scene().destroy(obj);
}

void GC::MostrarPontosGanhos(int valor, int cor) {
    if (!instaciaPontuacaoGanha) return;
    Obj popup = scene().instantiate(instaciaPontuacaoGanha);
    jogo::escreverTexto(jogo::filho(popup, 0), "+" + std::to_string(valor));
    if (cor == -1) cor = pontuacao > jogo::lerInteiro(melhorPontuacaoTela) ? 7 : 6;
    jogo::setInt(popup, "Cor", cor);
    // The wider the score, the further right the pop-up starts.
    const float x = pontuacao <= 9 ? -1.4f : (pontuacao <= 99 ? -1.1f : -0.9f);
    const float y = pontuacaoTela ? pontuacaoTela->position().y - 0.7f : 0.f;
    popup->setPosition({x, livreDosVivos(instaciaPontuacaoGanha, {x, y, 0}), 0});
    startRoutine(DestruirEm(popup, 3), "DestruirEm");
}
