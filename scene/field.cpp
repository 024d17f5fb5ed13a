// The playfield: background, cells, walls and floor teeth, the places that
// hold pieces, the kill zone, the touch area and the launcher.
#include <cmath>
#include <string>

#include "pieces/destruir_pecas_controller.h"
#include "scene/animations.h"
#include "scene/build_util.h"
#include "scene/colors.h"
#include "scene/field_geometry.h"
#include "scene/scene_parts.h"

namespace conteudo {
namespace {

using plat::ObjRef;
using plat::Vec3;

// Cells in column order, each column from its head downwards, so that list
// positions 0, 4, 7, 11 and 14 are the column heads, left to right.
std::vector<Vec3> posicoesCelulas() {
    std::vector<Vec3> p;
    for (size_t col = 0; col < campo::kColunasX.size(); ++col) {
        const float x = campo::kColunasX[col];
        if (col % 2 == 0)
            for (float y : campo::kCelulasAltas) p.push_back({x, y, 0});
        else
            for (float y : campo::kCelulasBaixas) p.push_back({x, y, 0});
    }
    return p;
}

void montarFundo(Montagem& m) {
    ObjRef fundo = objeto(m.cena, "fundo");
    pintar(fundo, m.sprites.quadrado, cores::kFundo, {8, 13}, ordem::kFundo);
    ObjRef tabuleiro = objeto(m.cena, "Tabuleiro", fundo, {0, -0.97f, 0});
    pintar(tabuleiro, m.sprites.quadradoRedondo, {30, 34, 52, 255}, {4.6f, 5.6f}, ordem::kTabuleiro);
    m.gc.fundo = fundo;
}

void montarCelulas(Montagem& m) {
    ObjRef losangos = objeto(m.cena, "losangos");
    std::vector<animacoes::CelulaEntrada> entrada;
    const std::vector<Vec3> posicoes = posicoesCelulas();
    for (size_t i = 0; i < posicoes.size(); ++i) {
        const std::string nome = "Losango" + std::to_string(i);
        ObjRef cel = objeto(m.cena, nome, losangos, posicoes[i]);
        cel->setLocalRotation(campo::kRotacaoPeca);
        pintar(cel, m.sprites.quadradoRedondo, cores::kCelula, {0.78f, 0.78f}, ordem::kCelula);
        // The board fills from the floor up.
        const float altura = (posicoes[i].y - campo::kCelulasAltas.back()) / 3.75f;
        entrada.push_back({nome, 0.1f + 0.6f * altura});
    }
    animar(losangos, animacoes::losangosIn(entrada));
    m.gc.losangos = losangos;
}

void forma(Montagem& m, ObjRef o) {
    o->setLocalRotation(campo::kRotacaoPeca);
    pintar(o, m.sprites.quadradoRedondo, cores::kParede, {campo::kLadoVisualPeca, campo::kLadoVisualPeca},
           ordem::kDente);
}

void solido(ObjRef o) {
    o->setLocalRotation(campo::kRotacaoPeca);
    const float lado = 2 * campo::kMeioLadoPeca;
    caixa(o, {lado, lado});
}

constexpr float kMeioParede = (campo::kParedeBaixo + campo::kParedeAlto) / 2;
constexpr float kAlturaParede = campo::kParedeAlto - campo::kParedeBaixo;

// The wall's looks: the outline of its column of rhombi.
ObjRef barra(Montagem& m, ObjRef visual, float x) {
    const float meiaDiagonal = campo::kLadoVisualPeca * 0.7071f;
    ObjRef b = objeto(m.cena, "Barra", visual, {x, kMeioParede, 0});
    pintar(b, m.sprites.quadradoRedondo, cores::kParede, {2 * meiaDiagonal, kAlturaParede + 2 * meiaDiagonal},
           ordem::kDente);
    return b;
}

// The wall meets the pieces along one straight line, its rhombi's inner
// tips: one box there collides the same, where a dense column of teeth made
// a contact (and a time-of-impact test every step) per tooth with every
// piece against the wall, most of the physics' cost.
void barraSolida(Montagem& m, ObjRef colisores, float sinal) {
    constexpr float kLargura = 0.6f;
    const float pontas = campo::kParedeX - campo::kMeioLadoPeca * std::sqrt(2.f);
    ObjRef b = objeto(m.cena, "Barra", colisores, {sinal * (pontas + kLargura / 2), kMeioParede, 0});
    caixa(b, {kLargura, kAlturaParede});
}

// A side wall: its collider under "Colisores", its looks under "Visual", so
// the hole animation switches the whole wall with one curve.
animacoes::ParedeLimites parede(Montagem& m, ObjRef limites, float sinal) {
    const std::string nome = sinal < 0 ? "ParedeEsquerda" : "ParedeDireita";
    ObjRef grupo = objeto(m.cena, nome, limites);
    barraSolida(m, objeto(m.cena, "Colisores", grupo), sinal);
    ObjRef visual = objeto(m.cena, "Visual", grupo);
    return {nome + "/Colisores", {nome + "/Visual/" + barra(m, visual, sinal * campo::kParedeX)->name()}};
}

// A lid level with the walls' top: what a shaken phone throws up falls back
// into the field instead of leaving it over a wall. It switches with the
// walls, and it is higher than any resting piece reaches, so at rest it
// touches nothing.
animacoes::ParedeLimites tampa(Montagem& m, ObjRef limites) {
    constexpr float kEspessura = 0.3f;
    ObjRef t = objeto(m.cena, "Tampa", limites, {0, campo::kTampaBaixo + kEspessura / 2, 0});
    caixa(t, {2 * campo::kParedeX, kEspessura});
    return {"Tampa", {}};
}

void montarLimites(Montagem& m) {
    ObjRef limites = objeto(m.cena, "limites");
    animacoes::DentesLimites nomes;
    for (size_t i = 0; i < campo::kChaoX.size(); ++i) {
        const float x = campo::kChaoX[i];
        auto& lado = x < 0 ? nomes.chaoEsquerdo : nomes.chaoDireito;
        const std::string nome = (x < 0 ? "ChaoEsquerdo" : "ChaoDireito") + std::to_string(lado.size());
        ObjRef dente = objeto(m.cena, nome, limites, {x, campo::kChaoY, 0});
        solido(dente);
        forma(m, dente);
        lado.push_back(nome);
    }
    for (float sinal : {-1.f, 1.f}) nomes.paredes.push_back(parede(m, limites, sinal));
    nomes.paredes.push_back(tampa(m, limites));
    animar(limites, animacoes::limites(nomes));
    m.gc.limites = limites;
}

// The landing preview: two outlines of a cell, hidden until the player aims.
// Each is a piece-sized rhombus under a cell-coloured one a little smaller,
// so only a soft rim shows around the cell.
void montarPreviaPouso(Montagem& m) {
    ObjRef previa = objeto(m.cena, "previaPouso");
    for (const char* nome : {"Marca0", "Marca1"}) {
        ObjRef marca = objeto(m.cena, nome, previa);
        marca->setLocalRotation(campo::kRotacaoPeca);
        pintar(marca, m.sprites.quadradoRedondo, cores::kBranco, {0.9f, 0.9f}, ordem::kCelula + 1);
        ObjRef miolo = objeto(m.cena, "Miolo", marca);
        pintar(miolo, m.sprites.quadradoRedondo, cores::kCelula, {0.74f, 0.74f}, ordem::kCelula + 2);
        marca->setActive(false);
    }
    m.gc.previaPouso = previa;
}

void montarLugares(Montagem& m) {
    m.gc.pecas = objeto(m.cena, "pecas");
    m.gc.excluidos = objeto(m.cena, "excluidos");

    ObjRef zona = objeto(m.cena, "ZonaDeDestruicao", {}, campo::kZonaQueda);
    caixa(zona, campo::kTamanhoZonaQueda, true);
    zona->addComponent<DestruirPecasController>().gc = &m.gc;

    ObjRef area = objeto(m.cena, "areaToqueLosangos", {}, campo::kCentroAreaToque);
    areaDeToque(area, campo::kTamanhoAreaToque);
    m.gc.areaToqueLosangos = area;

    ObjRef lancador = objeto(m.cena, "losangoProxJogada", {}, campo::kLancador);
    ObjRef base = objeto(m.cena, "Base", lancador, {0, 0, 0.1f});
    pintar(base, m.sprites.anel, cores::kBorda, {1.45f, 1.45f}, ordem::kCelula);
    m.gc.losangoProxJogada = lancador;
}

}  // namespace

void montarCampo(Montagem& m) {
    montarFundo(m);
    montarCelulas(m);
    montarLimites(m);
    montarPreviaPouso(m);
    montarLugares(m);
}

}  // namespace conteudo
