// Animations of the screens, buttons, pop-ups and labels.
#include "scene/anim_builders.h"
#include "scene/animations.h"

namespace conteudo::animacoes {
namespace {

using namespace conteudo::anim;
using plat::CurveTarget;

constexpr float kAbrir = 0.25f;
constexpr float kFechar = 0.18f;
// A closed panel is only slightly smaller, not scaled to nothing; hiding it is the job of the
// active flags in "Vazio".
constexpr float kEscalaFechada = 0.85f;

// The empty path addresses the root itself. Without colisorProprio no curve is written, so these
// states leave the root's collider alone.
void colisor(AnimState& e, const Sobreposicao& s, bool ligado_) {
    if (s.colisorProprio) e.curves.push_back(ligado("", CurveTarget::ColliderEnabled, ligado_));
}

AnimState vazio(const Sobreposicao& s) {
    AnimState e = estado("Vazio", 0.1f);
    ativos(e, s.filhos, false);
    colisor(e, s, false);
    return e;
}

// Opening or closing: the panel scales between closed and open, the dimmer fades.
AnimState transicaoTela(const Sobreposicao& s, bool abrindo) {
    const float d = abrindo ? kAbrir : kFechar;
    // These are shares of openness, 0 closed and 1 open, which the scale and the dimmer below both
    // use. Opening takes the panel from 0.85 to 1 and, at the default alphaEscurecer, the dimmer
    // from 0 to 0.75; closing runs both backwards.
    const float de = abrindo ? 0.f : 1.f, para = abrindo ? 1.f : 0.f;
    AnimState e = estado(abrindo ? s.abrir : s.fechar, d);
    // The children stay active while closing too, otherwise the shrinking and fading would not be
    // seen; vazio() hides them afterwards.
    ativos(e, s.filhos, true);
    // The collider works from the first moment of opening and stops as soon as closing begins, not
    // when it ends.
    colisor(e, s, abrindo);
    const float escalaDe = kEscalaFechada + (1 - kEscalaFechada) * de;
    const float escalaPara = kEscalaFechada + (1 - kEscalaFechada) * para;
    if (!s.painel.empty()) escala(e, s.painel, {{0, escalaDe}, {d, escalaPara}});
    if (!s.escurecer.empty())
        e.curves.push_back(curva(s.escurecer, CurveTarget::SpriteAlpha,
                                 {{0, s.alphaEscurecer * de}, {d, s.alphaEscurecer * para}}));
    return e;
}

AnimState aberta(const Sobreposicao& s) {
    AnimState e = estado(s.aberta, s.duracaoAberta, s.abertaRepete);
    ativos(e, s.filhos, true);
    colisor(e, s, true);
    // Scale and dimmer are held at the values the opening ends on, so the screen also looks right
    // when abrirNaHora skips the opening.
    if (!s.painel.empty()) escala(e, s.painel, {{0, 1}});
    if (!s.escurecer.empty()) e.curves.push_back(constante(s.escurecer, CurveTarget::SpriteAlpha, s.alphaEscurecer));
    // Extras are added to the curves above and do not replace them. One that scales s.painel would
    // give that child two curves for the same target.
    e.curves.insert(e.curves.end(), s.extrasAberta.begin(), s.extrasAberta.end());
    return e;
}

// Opaque for the first 70 % of `duracao`, then fading out.
plat::AnimCurve sumir(const std::string& caminho, CurveTarget alvo, float duracao) {
    // With a duration of 3 the fade runs from 2.1 to 3.
    return curva(caminho, alvo, {{0, 1}, {duracao * 0.7f, 1}, {duracao, 0}});
}

// The rise ends at 0.6 whatever the duration, so `duracao` has to be longer than that for the
// label to rest before it is gone.
AnimState subirESumir(const std::string& nome, const std::string& rotulo, float duracao, float subida) {
    AnimState e = estado(nome, duracao);
    e.curves.push_back(curva(rotulo, CurveTarget::PositionY, {{0, 0}, {0.6f, subida}}));
    e.curves.push_back(sumir(rotulo, CurveTarget::TextAlpha, duracao));
    return e;
}

}  // namespace

Controlador sobreposicao(const Sobreposicao& s) {
    auto c = std::make_shared<plat::AnimatorController>();
    // Transitions find states by name, so abrir, aberta and fechar must be filled in and differ
    // from one another and from "Vazio".
    c->states = {vazio(s), transicaoTela(s, true), aberta(s), transicaoTela(s, false)};
    c->defaultState = "Vazio";
    // The caller must declare here the parameters that mostrar and esconder test, as the reward
    // button does with "Mostrar".
    c->bools = s.bools;
    c->ints = s.ints;
    // Hiding during the opening goes straight to the closing state, and showing during the closing
    // goes back to the opening one, so neither waits for the other to finish.
    c->transitions = {quando("Vazio", s.abrirNaHora ? s.aberta : s.abrir, {s.mostrar}),
                      quando(s.abrir, s.fechar, {s.esconder}),
                      aoTerminar(s.abrir, s.aberta),              quando(s.aberta, s.fechar, {s.esconder}),
                      quando(s.fechar, s.abrir, {s.mostrar}),     aoTerminar(s.fechar, "Vazio")};
    return c;
}

std::vector<plat::AnimCurve> pulso(const std::string& caminho, float amplitude, float periodo) {
    // The pulse starts and ends at 1, so it loops smoothly when the open state lasts `periodo`.
    // The reward button passes 0.12 and 1.0 with duracaoAberta 1.0: its icon reaches 1.12 at 0.5
    // and is back to 1 at the end.
    const std::vector<plat::Keyframe> chaves{{0, 1}, {periodo / 2, 1 + amplitude}, {periodo, 1}};
    return {curva(caminho, CurveTarget::ScaleX, chaves), curva(caminho, CurveTarget::ScaleY, chaves)};
}

Controlador compartilharCenario(const std::string& icone) {
    // kApagado matches the alpha of 77 that the button's sprite is built with, since 0.3 of 255 is
    // 76.5.
    constexpr float kApagado = 0.3f, kTroca = 0.4f;
    auto brilho = [&](const char* nome, float de, float para, float duracao) {
        AnimState e = estado(nome, duracao);
        // The empty path is the button's own sprite, so body and icon change together. The steady
        // states use equal end values and simply hold them.
        for (const std::string& caminho : {std::string(), icone})
            e.curves.push_back(curva(caminho, CurveTarget::SpriteAlpha, {{0, de}, {duracao, para}}));
        return e;
    };
    auto c = std::make_shared<plat::AnimatorController>();
    c->states = {brilho("Compartilhar_Apagado", kApagado, kApagado, 0.1f),
                 brilho("Compartilhar_Acender", kApagado, 1, kTroca), brilho("Compartilhar_Aceso", 1, 1, 0.1f),
                 brilho("Compartilhar_Apagar", 1, kApagado, kTroca)};
    c->defaultState = "Compartilhar_Apagado";
    c->bools = {{"fade", false}};
    // The two fades are left only by finishing. If "fade" turns off while lighting up, the button
    // first reaches "Compartilhar_Aceso" and dims from there.
    c->transitions = {quando("Compartilhar_Apagado", "Compartilhar_Acender", {se("fade")}),
                      aoTerminar("Compartilhar_Acender", "Compartilhar_Aceso"),
                      quando("Compartilhar_Aceso", "Compartilhar_Apagar", {seNao("fade")}),
                      aoTerminar("Compartilhar_Apagar", "Compartilhar_Apagado")};
    return c;
}

Controlador popupPontos(const std::string& rotulo, int quantasCores) {
    constexpr int kCorComum = 6;  // the plain pop-up: no highlight
    constexpr float kSubida = 0.1f;  // rises toward the score, stopping clear of its digits
    constexpr float kVidaPopup = 3.0f;
    auto c = std::make_shared<plat::AnimatorController>();
    std::vector<std::string> destaques;
    // The highlights are children of the label, so they move with it; their names must match the
    // "Cor<k>" objects built for the pop-up template.
    for (int k = 0; k < quantasCores; ++k) destaques.push_back(rotulo + "/Cor" + std::to_string(k));
    AnimState inicio = estado("Inicio", 0.1f);
    ativos(inicio, destaques, false);
    c->states.push_back(inicio);
    for (int k = 0; k < quantasCores; ++k) {
        // One state per colour: "Cor_3" shows only the highlight Cor3, while "Cor_6" keeps them
        // all hidden.
        AnimState e = subirESumir("Cor_" + std::to_string(k), rotulo, kVidaPopup, kSubida);
        for (int j = 0; j < quantasCores; ++j)
            e.curves.push_back(ligado(destaques[size_t(j)], CurveTarget::Active, j == k && k != kCorComum));
        // The highlight fades with its label: left opaque, it would stand
        // empty once the number is gone and then vanish at once.
        if (k != kCorComum) e.curves.push_back(sumir(destaques[size_t(k)], CurveTarget::SpriteAlpha, kVidaPopup));
        // push_back stores a copy, so every curve has to be in `e` before this line.
        c->states.push_back(e);
        // Colours are reached only from "Inicio", so the first one picked stays for the life of
        // the pop-up.
        c->transitions.push_back(quando("Inicio", e.name, {igual("Cor", k)}));
    }
    c->defaultState = "Inicio";
    // -1 equals no k, so the pop-up waits in "Inicio" until the game sets "Cor".
    c->ints = {{"Cor", -1}};
    return c;
}

Controlador popupDinheiro(const std::string& rotulo) {
    auto c = std::make_shared<plat::AnimatorController>();
    c->states = {subirESumir("Subir", rotulo, 2.0f, 0.3f)};
    c->defaultState = "Subir";
    return c;
}

Controlador combo(const std::string& rotulo) {
    auto c = std::make_shared<plat::AnimatorController>();
    AnimState e = estado("Combo_Mostrar", 1.0f);
    escala(e, rotulo, {{0, 0}, {0.15f, 1.25f}, {0.25f, 1.0f}});
    // The fade ends exactly at the state's length, so the two 1.0 values must change together.
    e.curves.push_back(curva(rotulo, CurveTarget::TextAlpha, {{0, 1}, {0.75f, 1}, {1.0f, 0}}));
    c->states = {e};
    c->defaultState = "Combo_Mostrar";
    return c;
}

}  // namespace conteudo::animacoes
