// Templates the game clones for effects: explosions, the shock wave, the
// combo label and the points and money pop-ups.
#include <string>

#include "core/scene_access.h"
#include "scene/animations.h"
#include "scene/build_util.h"
#include "scene/colors.h"
#include "scene/scene_parts.h"

namespace conteudo {
namespace {

using plat::ObjRef;

ObjRef modelo(Montagem& m, const char* nome) {
    ObjRef o = objeto(m.cena, nome);
    tornarModelo(o);
    return o;
}

struct Particulas {
    int quantidade;
    float vida, velocidade, tamanho;
    bool anel = false;
};

ObjRef particulas(Montagem& m, const char* nome, Particulas p) {
    ObjRef o = modelo(m, nome);
    auto& e = o->addComponent<plat::ParticleEffect>();
    e.count = p.quantidade;
    e.lifetime = p.vida;
    e.speed = p.velocidade;
    e.size = p.tamanho;
    e.ring = p.anel;
    return o;
}

// A pop-up whose child 0 is the label the game writes.
ObjRef popup(Montagem& m, const char* nome, plat::Color32 cor, animacoes::Controlador animacao) {
    ObjRef o = modelo(m, nome);
    ObjRef texto = objeto(m.cena, "Texto", o);
    escrever(texto, "+0", {.fonte = 0.26f, .cor = cor, .ordem = ordem::kPopup + 2});
    animar(o, std::move(animacao));
    return o;
}

// The points pop-up highlights its label in the colour its "Cor" selects
// (a highlight behind the label, rising with it):
// the piece colours, and the record colour at 7; 6 is the plain pop-up.
ObjRef popupPontos(Montagem& m) {
    const int quantas = int(cores::losangos().size());
    ObjRef o = popup(m, "instaciaPontuacaoGanha", cores::kBranco, animacoes::popupPontos("Texto", quantas));
    ObjRef texto = jogo::filho(o, 0);
    for (int k = 0; k < quantas; ++k) {
        ObjRef destaque = objeto(m.cena, "Cor" + std::to_string(k), texto);
        const plat::Color32 cor = k == 7 ? cores::kRecorde : cores::losangos()[size_t(k)];
        pintar(destaque, m.sprites.quadradoRedondo, cor, {0.95f, 0.4f}, ordem::kPopup);
        destaque->setActive(false);
    }
    return o;
}

ObjRef comboLayout(Montagem& m) {
    ObjRef o = modelo(m, "comboLayout");
    ObjRef valor = objeto(m.cena, "Valor", o);
    escrever(valor, "x2", {.fonte = 0.6f, .ordem = ordem::kCombo});
    animar(o, animacoes::combo("Valor"));
    return o;
}

}  // namespace

void montarEfeitos(Montagem& m) {
    m.gc.explosao = particulas(m, "explosao", {26, 0.7f, 2.6f, 0.11f});
    m.gc.explosaoMaior = particulas(m, "explosaoMaior", {44, 1.1f, 4.2f, 0.16f});
    m.gc.ondaChoque = particulas(m, "ondaChoque", {1, 0.55f, 3.0f, 0.07f, true});
    m.gc.comboLayout = comboLayout(m);
    m.gc.instaciaPontuacaoGanha = popupPontos(m);
    m.gc.instaciaDinheiroGasto = popup(m, "instaciaDinheiroGasto", cores::kGasto, animacoes::popupDinheiro("Texto"));
    m.gc.instaciaDinheiroGanho = popup(m, "instaciaDinheiroGanho", cores::kGanho, animacoes::popupDinheiro("Texto"));
}

}  // namespace conteudo
