#pragma once
// The scene's animator controllers, with the state and parameter names the
// game code drives.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"

namespace conteudo::animacoes {

using Controlador = std::shared_ptr<const plat::AnimatorController>;

// Piece root: "Losango_Aparecer" (held at its start while the piece waits
// to be released) and bool "Fechar" (the closing of a restart).
Controlador peca();
// Piece child "Conteudo": bool "Deletando" shows the delete marker "X".
Controlador conteudoPeca();

// `limites`: idle "Vazio" with every tooth solid; bools "Esquerdo",
// "Direito" and "Todos" open holes by switching tooth colliders off and
// fading the teeth. Floor teeth are switched one by one; each side wall
// switches its group of colliders at once and fades its looks.
struct ParedeLimites {
    std::string colisores;             // path of the group holding the wall's colliders
    std::vector<std::string> visuais;  // paths of its sprites
};
struct DentesLimites {
    std::vector<std::string> chaoEsquerdo, chaoDireito;  // child names
    std::vector<ParedeLimites> paredes;
};
Controlador limites(const DentesLimites& dentes);

// `losangos`: "Losangos_In", the board's entry, each cell popping in after
// its delay.
struct CelulaEntrada {
    std::string nome;
    float atraso = 0;
};
Controlador losangosIn(const std::vector<CelulaEntrada>& celulas);

// Screens that show and hide their children: idle state "Vazio".
struct Sobreposicao {
    std::string abrir{}, aberta{}, fechar{};  // state names
    plat::AnimCondition mostrar{}, esconder{};
    std::vector<std::string> filhos{};        // children shown while open
    std::string painel{};                     // child that pops in ("" none)
    std::string escurecer{};                  // full-screen dimmer child ("" none)
    float alphaEscurecer = 0.75f;
    bool colisorProprio = false;         // the root's collider only works while shown
    bool abrirNaHora = false;            // opens at once (its opening would wait for game time)
    float duracaoAberta = 1.0f;
    bool abertaRepete = false;
    std::vector<plat::AnimCurve> extrasAberta{};  // e.g. a pulse while open
    std::map<std::string, bool> bools{};
    std::map<std::string, int> ints{};
};
Controlador sobreposicao(const Sobreposicao& s);

// A gentle scale pulse of `caminho`, for looping open states.
std::vector<plat::AnimCurve> pulso(const std::string& caminho, float amplitude, float periodo);

// In-game share button: bool "fade" lights it up.
Controlador compartilharCenario(const std::string& icone);
// Points pop-up: int "Cor" picks the highlight "Cor<k>" under the label
// (none for 6, the plain colour); the label rises and fades.
Controlador popupPontos(const std::string& rotulo, int quantasCores);
// Money pop-ups: the label rises and fades.
Controlador popupDinheiro(const std::string& rotulo);
// Combo label: one state whose length paces the next piece.
Controlador combo(const std::string& rotulo);

}  // namespace conteudo::animacoes
