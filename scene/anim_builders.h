#pragma once
// Short ways to write animator controllers: curves, states, transitions.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/anim/animator.h"

namespace conteudo::anim {

using plat::AnimCurve;
using plat::AnimState;
using plat::AnimTransition;
using plat::CurveTarget;

AnimCurve curva(std::string caminho, CurveTarget alvo, std::vector<plat::Keyframe> chaves);
AnimCurve constante(std::string caminho, CurveTarget alvo, float valor);
// Child active flag or collider switch held at `valor` for the whole state.
AnimCurve ligado(std::string caminho, CurveTarget alvo, bool valor);
// ScaleX and ScaleY curves with the same keys.
void escala(AnimState& estado, const std::string& caminho, const std::vector<plat::Keyframe>& chaves);
// Every path's active flag held at `valor`.
void ativos(AnimState& estado, const std::vector<std::string>& caminhos, bool valor);

AnimState estado(std::string nome, float duracao, bool repetir = false);

plat::AnimCondition se(std::string parametro);
plat::AnimCondition seNao(std::string parametro);
plat::AnimCondition igual(std::string parametro, int valor);

AnimTransition quando(std::string de, std::string para, std::initializer_list<plat::AnimCondition> condicoes);
// Taken once `de` has played to its end.
AnimTransition aoTerminar(std::string de, std::string para);

}  // namespace conteudo::anim
