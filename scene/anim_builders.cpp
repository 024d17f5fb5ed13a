/*
 * Shorthand for assembling animation states, curves and transitions as plain values. The caller
 * starts a state with estado, adds curves to it through escala and ativos, and joins states by
 * name with quando or aoTerminar.
 */
#include "scene/anim_builders.h"

namespace conteudo::anim {

AnimCurve curva(std::string caminho, CurveTarget alvo, std::vector<plat::Keyframe> chaves) {
    AnimCurve c;
    c.path = std::move(caminho);
    c.target = alvo;
    c.keys = std::move(chaves);
    return c;
}

AnimCurve constante(std::string caminho, CurveTarget alvo, float valor) {
    // A single key at time 0, so there is no second value to move towards.
    return curva(std::move(caminho), alvo, {{0, valor}});
}

AnimCurve ligado(std::string caminho, CurveTarget alvo, bool valor) {
    AnimCurve c = constante(std::move(caminho), alvo, valor ? 1.f : 0.f);
    // Stepped, so an on/off value is not blended between 0 and 1.
    c.step = true;
    return c;
}

void escala(AnimState& e, const std::string& caminho, const std::vector<plat::Keyframe>& chaves) {
    // Both axes get the same keys, so the object scales evenly in x and y; z gets no curve here.
    e.curves.push_back(curva(caminho, CurveTarget::ScaleX, chaves));
    e.curves.push_back(curva(caminho, CurveTarget::ScaleY, chaves));
}

void ativos(AnimState& e, const std::vector<std::string>& caminhos, bool valor) {
    for (const std::string& c : caminhos) e.curves.push_back(ligado(c, CurveTarget::Active, valor));
}

AnimState estado(std::string nome, float duracao, bool repetir) {
    AnimState e;
    e.name = std::move(nome);
    e.length = duracao;
    e.loop = repetir;
    return e;
}

plat::AnimCondition se(std::string p) { return {std::move(p), plat::ConditionMode::If, 0}; }
plat::AnimCondition seNao(std::string p) { return {std::move(p), plat::ConditionMode::IfNot, 0}; }
plat::AnimCondition igual(std::string p, int v) { return {std::move(p), plat::ConditionMode::Equals, v}; }

AnimTransition quando(std::string de, std::string para, std::initializer_list<plat::AnimCondition> condicoes) {
    AnimTransition t;
    t.from = std::move(de);
    t.to = std::move(para);
    t.conditions = condicoes;
    return t;
}

AnimTransition aoTerminar(std::string de, std::string para) {
    AnimTransition t;
    t.from = std::move(de);
    t.to = std::move(para);
    // No conditions are set: the exit time alone triggers the move, at 1.0, the end of one full
    // pass.
    t.hasExitTime = true;
    t.exitTime = 1.0f;
    return t;
}

}  // namespace conteudo::anim
