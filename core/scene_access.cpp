/*
 * Null-tolerant access to scene objects and the values their displays show. A missing object
 * yields an empty reference that the next lookup accepts, so calls can be nested without checks in
 * between. The integer reads go through parseInt32, so a label's text doubles as a stored number.
 */
#include "core/scene_access.h"

#include <charconv>

#include "platform/log.h"

namespace jogo {

ObjRef filho(ObjRef o, const std::string& nome) {
    plat::GameObject* g = o.get();
    return g ? g->findChild(nome) : ObjRef{};
}

ObjRef filho(ObjRef o, int indice) {
    plat::GameObject* g = o.get();
    return g ? g->child(indice) : ObjRef{};
}

std::optional<int> parseInt32(std::string_view s) {
    if (s.empty()) return std::nullopt;
    if (s.front() == '+') return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character it can't use, so "12a" gives 12 with end short of
    // the text; this test rejects it, as it does a number too large for int.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

int lerInteiro(ObjRef display) {
    plat::TextLabel* label = rotulo(display);
    if (!label) return 0;
    if (auto v = parseInt32(label->text)) return *v;
    plat::logLine("display '" + display->name() + "' holds '" + label->text + "', not an integer; reading 0");
    return 0;
}

void escreverTexto(ObjRef display, const std::string& t) {
    if (plat::TextLabel* label = rotulo(display)) label->text = t;
}

std::string texto(ObjRef display) {
    plat::TextLabel* label = rotulo(display);
    return label ? label->text : std::string();
}

plat::UISlider* deslizadorPausa(ObjRef pauseTela, const char* canvas) {
    return comp<plat::UISlider>(filho(filho(pauseTela, canvas), 0));
}

bool estaVazio(ObjRef o) {
    plat::Animator* a = animador(o);
    // An object without an animator counts as not being in the state.
    return a && a->isState("Vazio");
}

void setBool(ObjRef o, const std::string& p, bool v) {
    if (plat::Animator* a = animador(o)) a->setBool(p, v);
}

void setInt(ObjRef o, const std::string& p, int v) {
    if (plat::Animator* a = animador(o)) a->setInteger(p, v);
}

int sorteio(plat::Engine& motor, int min, int max) { return motor.random().range(min, max); }

}  // namespace jogo
