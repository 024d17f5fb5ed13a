#pragma once
// The pieces of the scene build, one per file, sharing one context.
#include <string>

#include "core/game_controller.h"
#include "platform/engine.h"
#include "scene/sprite_ids.h"

namespace conteudo {

struct Montagem {
    plat::Engine& motor;
    plat::Scene& cena;
    GameControllerClassicMode& gc;
    plat::ObjRef objetoControlador;
    SpritesCena sprites;
};

// Drawing order of the scene's layers (larger draws on top).
namespace ordem {
inline constexpr int kFundo = -100, kTabuleiro = -90, kCelula = -50, kDente = -40;
inline constexpr int kPeca = 0, kNumero = 2, kMarca = 3;
inline constexpr int kMostrador = 10, kBotao = 30, kPopup = 60, kCombo = 66;
inline constexpr int kDica = 70, kPausa = 100, kFimDeJogo = 120, kCarregando = 140, kFechar = 160;
}  // namespace ordem

// A button: a touch box, a rounded body and a centred icon child. With
// `corpoFilho` the body is a child "Corpo", so an animator can hide it.
struct Botao {
    const char* nome = "";
    plat::ObjRef pai{};
    plat::Vec3 lugar{};
    plat::Vec2 tamanho{1, 1};
    const char* icone = "";
    plat::Color32 cor{51, 56, 83, 255};
    int ordem = ordem::kBotao;
    const char* filhoIcone = "Icone";
    bool corpoFilho = false;
};
plat::ObjRef botao(Montagem& m, const Botao& b);
// The width a label may take in a button of that size: its painted body
// less a margin at each end, so no text touches the button's edge.
float larguraUtil(plat::Vec2 tamanho);

// A screen: a root holding a full-screen dimmer "Escurecer" (optional) and
// a group "Conjunto" with its panel "Painel"; the animator shows and hides them.
struct Tela {
    plat::ObjRef raiz, conjunto;
};
Tela tela(Montagem& m, const char* nome, int ordemTela, plat::Vec3 centro, plat::Vec2 painel, bool escurecer);
plat::ObjRef rotuloTela(Montagem& m, plat::ObjRef pai, const char* nome, plat::Vec3 lugar, std::string texto,
                        float fonte, int ordemTexto);

void montarCampo(Montagem& m);        // background, cells, walls and floor, places, kill zone, touch area
void montarModeloPeca(Montagem& m);
void montarMostradores(Montagem& m);  // title, score, best score, money
void montarBotoes(Montagem& m);       // the buttons of the playing screen
void montarTelaPausa(Montagem& m);
void montarTelaFimDeJogo(Montagem& m);
void montarTelasCarregando(Montagem& m);  // advert loading screens and their close button
void montarDicaShake(Montagem& m);
void montarEfeitos(Montagem& m);      // particle, combo and pop-up templates

}  // namespace conteudo
