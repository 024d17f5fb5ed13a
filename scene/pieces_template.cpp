// The piece template `losangoModel`: a rhombus with a background colour, a
// number and a delete marker, on the single piece layer.
#include "core/scene_access.h"
#include "pieces/collision_checker.h"
#include "pieces/piece_layer.h"
#include "platform/physics/layers.h"
#include "scene/animations.h"
#include "scene/build_util.h"
#include "scene/colors.h"
#include "scene/field_geometry.h"
#include "scene/scene_parts.h"

namespace conteudo {
namespace {

void corpoFisico(plat::ObjRef peca) {
    plat::RigidBody2D modelo;
    modelo.friction = campo::kAtritoPeca;
    modelo.restitution = campo::kRicochetePeca;
    peca->addComponent<plat::RigidBody2D>(modelo);
    const float lado = 2 * campo::kMeioLadoPeca;
    caixa(peca, {lado, lado});
}

// Along the rhombus's upward diagonal, between the number and the corner.
constexpr float kCantoMarca = 0.33f;

// "Conteudo" holds the upright number and the delete marker.
void conteudo(Montagem& m, plat::ObjRef peca) {
    plat::ObjRef c = objeto(m.cena, "Conteudo", peca);
    animar(c, animacoes::conteudoPeca());
    plat::ObjRef numero = objeto(m.cena, "Numero", c);
    numero->setLocalRotation(-campo::kRotacaoPeca);
    pintar(numero, m.sprites.numeros.front(), cores::kBranco, {0.46f, 0.46f}, ordem::kNumero);
    // The delete marker is a badge in the rhombus's top corner, on a dark
    // disc so it shows on every colour, and the number stays uncovered.
    plat::ObjRef x = objeto(m.cena, "X", c, {kCantoMarca, kCantoMarca, 0});
    x->setLocalRotation(-campo::kRotacaoPeca);
    pintar(x, m.sprites.icone("close"), cores::kMarcaDeletar, {0.22f, 0.22f}, ordem::kMarca + 1);
    plat::ObjRef disco = objeto(m.cena, "Disco", x);
    pintar(disco, m.sprites.circulo, cores::kFundo, {0.34f, 0.34f}, ordem::kMarca);
    x->setActive(false);
}

}  // namespace

void montarModeloPeca(Montagem& m) {
    plat::ObjRef peca = objeto(m.cena, "losangoModel", {}, campo::kLancador);
    tornarModelo(peca);
    peca->setLocalRotation(campo::kRotacaoPeca);
    peca->setLayer(peca->scene().layers().index(jogo::kCamadaPecas));
    corpoFisico(peca);
    animar(peca, animacoes::peca());
    peca->addComponent<CollisionChecker>();
    plat::ObjRef corFundo = objeto(m.cena, "CorFundo", peca);
    pintar(corFundo, m.sprites.quadradoRedondo, cores::losangos().front(),
           {campo::kLadoVisualPeca, campo::kLadoVisualPeca}, ordem::kPeca);
    conteudo(m, peca);
    m.gc.losangoModel = peca;
    m.gc.coresLosangos = cores::losangos();
    m.gc.spritesLosangos = m.sprites.numeros;
}

}  // namespace conteudo
