// Animations of the pieces, the board's cells and the floor holes.
#include "scene/anim_builders.h"
#include "scene/animations.h"

namespace conteudo::animacoes {
namespace {

using namespace conteudo::anim;
using plat::CurveTarget;

// The scale keys in peca() are fixed times, so changing this length alone moves the 70 % point
// they are built around: 0.35 of 0.5.
constexpr float kAparecer = 0.5f;
// The last closing key sits at this time, so it has to stay above the 0.08 of the key before it.
constexpr float kFecharPeca = 0.3f;
constexpr float kBuraco = 1.0f;       // a hole stays open at least this long
constexpr float kSumirDente = 0.25f;  // an opened tooth fades this fast
constexpr float kAlphaAberto = 0.15f;

// The visible parts of a piece; its collider keeps full size throughout.
const std::vector<std::string> kPartesPeca{"CorFundo", "Conteudo"};

// Both branches write a SpriteAlpha curve, so a closed tooth is set back to opaque explicitly
// instead of being left without a value.
void desbotar(AnimState& e, const std::string& caminho, bool aberto) {
    if (aberto)
        e.curves.push_back(curva(caminho, CurveTarget::SpriteAlpha, {{0, 1}, {kSumirDente, kAlphaAberto}}));
    else
        e.curves.push_back(constante(caminho, CurveTarget::SpriteAlpha, 1));
}

// The names serve directly as curve paths. The collider value is held for the whole state while
// the sprite takes kSumirDente to fade, so a tooth stops blocking before it looks gone.
void dentes(AnimState& e, const std::vector<std::string>& nomes, bool abertos) {
    for (const std::string& n : nomes) {
        e.curves.push_back(ligado(n, CurveTarget::ColliderEnabled, !abertos));
        desbotar(e, n, abertos);
    }
}

// The wall's colliders hang under one group, so a single Active curve switches them all; each
// sprite still needs its own alpha curve.
void paredes(AnimState& e, const std::vector<ParedeLimites>& lista, bool abertas) {
    for (const ParedeLimites& p : lista) {
        e.curves.push_back(ligado(p.colisores, CurveTarget::Active, !abertas));
        for (const std::string& v : p.visuais) desbotar(e, v, abertas);
    }
}

// Every state gets curves for the same teeth and walls, and only their values differ, so entering
// any state sets the whole floor. "Esquerdo", for example, opens chaoEsquerdo and holds
// chaoDireito and the walls solid. A tooth left out of one state would have no value there.
AnimState buraco(const char* nome, const DentesLimites& d, bool esq, bool dir, bool abrirParedes) {
    AnimState e = estado(nome, kBuraco);
    dentes(e, d.chaoEsquerdo, esq);
    dentes(e, d.chaoDireito, dir);
    paredes(e, d.paredes, abrirParedes);
    return e;
}

}  // namespace

Controlador peca() {
    auto c = std::make_shared<plat::AnimatorController>();
    AnimState aparecer = estado("Losango_Aparecer", kAparecer);
    AnimState fechar = estado("Losango_Fechar", kFecharPeca);
    for (const std::string& parte : kPartesPeca) {
        // Full size from 70 % of the state on, when the piece may be launched.
        escala(aparecer, parte, {{0, 0}, {0.25f, 1.12f}, {0.35f, 1.0f}});
        // The piece swells to 1.1 at 0.08 before it shrinks to nothing at the end of the state.
        escala(fechar, parte, {{0, 1}, {0.08f, 1.1f}, {kFecharPeca, 0}});
    }
    c->states = {aparecer, fechar};
    c->defaultState = "Losango_Aparecer";
    c->bools = {{"Fechar", false}};
    // No transition leaves "Losango_Fechar": once closed, a piece has no way back within this
    // controller.
    c->transitions = {quando("Losango_Aparecer", "Losango_Fechar", {se("Fechar")})};
    return c;
}

Controlador conteudoPeca() {
    auto c = std::make_shared<plat::AnimatorController>();
    AnimState normal = estado("Normal", 0.1f);
    normal.curves.push_back(ligado("X", CurveTarget::Active, false));
    AnimState marcado = estado("Deletando", 0.8f, true);
    marcado.curves.push_back(ligado("X", CurveTarget::Active, true));
    // The first and last keys are both 1 and the last falls on the state's length of 0.8, so the
    // loop restarts without a jump.
    escala(marcado, "X", {{0, 1}, {0.4f, 1.15f}, {0.8f, 1}});
    c->states = {normal, marcado};
    c->defaultState = "Normal";
    c->bools = {{"Deletando", false}};
    c->transitions = {quando("Normal", "Deletando", {se("Deletando")}),
                      quando("Deletando", "Normal", {seNao("Deletando")})};
    return c;
}

Controlador limites(const DentesLimites& d) {
    auto c = std::make_shared<plat::AnimatorController>();
    c->states = {buraco("Vazio", d, false, false, false), buraco("Esquerdo", d, true, false, false),
                 buraco("Direito", d, false, true, false), buraco("Ambos", d, true, true, false),
                 buraco("Todos", d, true, true, true)};
    c->defaultState = "Vazio";
    c->bools = {{"Esquerdo", false}, {"Direito", false}, {"Todos", false}};
    // "Todos" wins over a side hole; two side holes open both sides.
    c->transitions = {
        quando("Vazio", "Todos", {se("Todos")}),
        quando("Esquerdo", "Todos", {se("Todos")}),
        quando("Direito", "Todos", {se("Todos")}),
        quando("Ambos", "Todos", {se("Todos")}),
        quando("Vazio", "Esquerdo", {se("Esquerdo")}),
        quando("Vazio", "Direito", {se("Direito")}),
        quando("Esquerdo", "Ambos", {se("Direito")}),
        quando("Direito", "Ambos", {se("Esquerdo")}),
        quando("Esquerdo", "Vazio", {seNao("Esquerdo")}),
        quando("Direito", "Vazio", {seNao("Direito")}),
        quando("Ambos", "Vazio", {seNao("Esquerdo"), seNao("Direito")}),
        quando("Todos", "Vazio", {seNao("Todos")}),
    };
    return c;
}

Controlador losangosIn(const std::vector<CelulaEntrada>& celulas) {
    auto c = std::make_shared<plat::AnimatorController>();
    AnimState entrada = estado("Losangos_In", 1.2f);
    // A cell with delay 0.4 stays at scale 0 until 0.4, peaks at 0.65 and settles at 0.75. The
    // last key lies 0.35 after the delay, so delays up to 0.85 fit in the state's 1.2.
    for (const CelulaEntrada& cel : celulas)
        escala(entrada, cel.nome,
               {{0, 0}, {cel.atraso, 0}, {cel.atraso + 0.25f, 1.1f}, {cel.atraso + 0.35f, 1.0f}});
    c->states = {entrada};
    c->defaultState = "Losangos_In";
    return c;
}

}  // namespace conteudo::animacoes
