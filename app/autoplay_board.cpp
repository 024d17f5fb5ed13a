/*
 * Answers the built-in player's questions about the board from the controller's objects, texts and
 * animators. openColumns does the main work: it has the controller check for obstructions, finds
 * where the waiting piece would rest in each free column, and asks the game's neighbour search how
 * large a group it would join. The other functions are small queries that return an empty result,
 * zero or false when the object they need is absent.
 */
#include "app/autoplay_board.h"

#include <string>

#include "app/scene_lookup.h"
#include "core/scene_access.h"
#include "rules/column_tops.h"
#include "rules/neighbour_search.h"
#include "scene/field_geometry.h"

namespace app::board {
namespace {

constexpr float kRise = 1.25f;  // a piece's height above the one it rests on

// Where a piece dropped into column c would come to rest.
plat::Vec3 landingSlot(int c, plat::ObjRef top) {
    // On a column whose top piece stands at y = -1.0, the new piece would rest at 0.25.
    if (top) return top->position() + plat::Vec3{0, kRise, 0};
    bool tall = c % 2 == 0;  // columns 1, 3 and 5 hold four cells
    float y = tall ? conteudo::campo::kCelulasAltas.back() : conteudo::campo::kCelulasBaixas.back();
    return {conteudo::campo::kColunasX[size_t(c)], y, 0};
}

std::optional<int> displayed(plat::ObjRef display) { return jogo::parseInt32(jogo::texto(display)); }

}  // namespace

std::vector<Column> openColumns(GameControllerClassicMode& gc) {
    std::vector<Column> open;
    // An empty list here looks like a full board to the caller, which then shakes.
    if (!jogo::cabecasPresentes(gc)) return open;
    // Must run before the flags are copied into blocked, which does not follow later changes.
    gc.VerificarObstrucoes();
    const bool blocked[] = {gc.verificador1, gc.verificador2, gc.verificador3, gc.verificador4, gc.verificador5};
    const int value = GameControllerClassicMode::ValorDe(gc.novoLosango);
    const jogo::TopoColunas tops = jogo::topoDasColunas(gc);
    // The game's own group search, asked about a piece that is not there.
    jogo::BuscaVizinhos search(gc.engine());
    for (int c = 0; c < jogo::kColunas; ++c) {
        if (blocked[c]) continue;
        float x = jogo::cabecaDaColuna(gc, c)->position().x;
        // A waiting piece without a positive value gets group 0 and no search.
        int group = value > 0 ? int(search.encaixeEm(landingSlot(c, tops[size_t(c)]).xy(), value)) : 0;
        open.push_back({c, x, group});
    }
    return open;
}

std::optional<plat::Vec3> touchPoint(plat::ObjRef o) {
    plat::GameObject* g = o.get();
    plat::BoxCollider2D* box = g && g->activeInHierarchy() ? g->getComponent<plat::BoxCollider2D>() : nullptr;
    if (!box || !box->enabled()) return std::nullopt;
    return touchCentre(g->scene(), g->name());
}

std::optional<plat::Bounds2D> fieldArea(const GameControllerClassicMode& gc) {
    plat::BoxCollider2D* box = jogo::colisor(gc.areaToqueLosangos);
    if (!box) return std::nullopt;
    return box->bounds();
}

// Goes by the numbers on screen: a text that does not parse means no, and a price equal to the
// money is affordable.
bool canAffordDeletion(const GameControllerClassicMode& gc) {
    auto money = displayed(gc.dinheiroTela), price = displayed(gc.valorDeletar);
    return money && price && *price <= *money && !gc.continuou && !showing(gc.shakeTela) &&
           !showing(gc.botaoRecompensa);
}

// Null when the field is gone or empty; on equal heights the first child wins.
plat::ObjRef highestPiece(const GameControllerClassicMode& gc) {
    plat::ObjRef best;
    if (plat::GameObject* field = gc.pecas.get())
        for (plat::ObjRef p : field->children())
            if (!best || p->position().y > best->position().y) best = p;
    return best;
}

int fieldPieces(const GameControllerClassicMode& gc) {
    plat::GameObject* field = gc.pecas.get();
    return field ? field->childCount() : 0;
}

// An object without an animator counts as not showing.
bool showing(plat::ObjRef o) {
    const plat::Animator* a = jogo::animador(o);
    return a && !a->isState("Vazio");
}

}  // namespace app::board
