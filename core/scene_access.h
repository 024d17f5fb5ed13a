#pragma once
// Short ways for the game code to reach what a scene holds: its objects'
// components and children, the displays' texts, the animators' parameters,
// and the engine's random draws. Every lookup tolerates an absent object
// and returns null.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/physics_components.h"
#include "platform/scene/render_components.h"
#include "platform/scene/ui_slider.h"

namespace jogo {

using plat::ObjRef;

template <class T>
T* comp(ObjRef o) {
    plat::GameObject* g = o.get();
    return g ? g->getComponent<T>() : nullptr;
}
inline plat::Animator* animador(ObjRef o) { return comp<plat::Animator>(o); }
inline plat::TextLabel* rotulo(ObjRef o) { return comp<plat::TextLabel>(o); }
inline plat::SpriteRenderer* sprite(ObjRef o) { return comp<plat::SpriteRenderer>(o); }
inline plat::RigidBody2D* corpo(ObjRef o) { return comp<plat::RigidBody2D>(o); }
inline plat::BoxCollider2D* colisor(ObjRef o) { return comp<plat::BoxCollider2D>(o); }

ObjRef filho(ObjRef o, const std::string& nome);   // direct child by name
ObjRef filho(ObjRef o, int indice);                // direct child by index

// Strict 32-bit decimal parse: optional '-', digits only, in range.
std::optional<int> parseInt32(std::string_view s);
// A display's text as a 32-bit integer; a text that does not parse logs one
// line and reads as 0.
int lerInteiro(ObjRef display);
void escreverTexto(ObjRef display, const std::string& texto);
std::string texto(ObjRef display);

// The slider of a pause-screen canvas ("CanvasFPS", "CanvasAcelerometro"):
// the canvas's first child. Null when the scene has none.
plat::UISlider* deslizadorPausa(ObjRef pauseTela, const char* canvas);

// True when the object's animator is in the state "Vazio" (idle or hidden).
bool estaVazio(ObjRef o);
void setBool(ObjRef o, const std::string& p, bool v);
void setInt(ObjRef o, const std::string& p, int v);

// A random integer draw over [min, max) from the game's generator.
int sorteio(plat::Engine& motor, int min, int max);
}  // namespace jogo
