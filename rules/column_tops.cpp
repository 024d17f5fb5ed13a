/*
 * Finds each column's top piece by casting rays down from the head cells. A first pass takes the
 * nearest hit per column; a second compares neighbours and moves some columns on to the next piece
 * along their ray.
 */
#include "rules/column_tops.h"

#include "pieces/piece_layer.h"
#include "platform/log.h"

namespace jogo {

namespace {

constexpr float kAlcanceColuna = 10.f;

plat::Vec2 origem(const GameControllerClassicMode& gc, int c) { return cabecaDaColuna(gc, c)->position().xy(); }

ObjRef primeiro(const GameControllerClassicMode& gc, int c) {
    auto hit = gc.engine().physics().raycast(origem(gc, c), {0, -1}, kAlcanceColuna, mascaraPecas(gc.engine().scene()));
    return hit ? hit->object : ObjRef{};
}

void olharAtraves(const GameControllerClassicMode& gc, TopoColunas& topo, int c) {
    auto hits = gc.engine().physics().raycastAll(origem(gc, c), {0, -1}, kAlcanceColuna, mascaraPecas(gc.engine().scene()));
    // With fewer than two hits the column keeps the shared piece.
    if (hits.size() >= 2) topo[size_t(c)] = hits[1].object;
}

// Two empty columns do not count as sharing a piece.
bool mesma(ObjRef a, ObjRef b) { return a && b && a == b; }

}  // namespace

bool cabecasPresentes(const GameControllerClassicMode& gc) {
    for (int i : kCabecasColunas)
        if (size_t(i) >= gc.losangosFundo.size() || !gc.losangosFundo[size_t(i)]) {
            plat::logLine("column head cell " + std::to_string(i) + " is missing from the background cells");
            return false;
        }
    return true;
}

ObjRef cabecaDaColuna(const GameControllerClassicMode& gc, int c) {
    return gc.losangosFundo[size_t(kCabecasColunas[size_t(c)])];
}

TopoColunas topoDasColunas(const GameControllerClassicMode& gc) {
    TopoColunas t;
    for (int c = 0; c < kColunas; ++c) t[size_t(c)] = primeiro(gc, c);
    if (mesma(t[0], t[1])) olharAtraves(gc, t, 0);
    // Order matters, as each check sees tops already replaced: if columns 2 and 3 both meet A,
    // column 2 moves on to B, so column 3 no longer matches it and keeps A.
    if (t[2] && (mesma(t[1], t[2]) || mesma(t[3], t[2]))) olharAtraves(gc, t, 2);
    if (t[3] && (mesma(t[2], t[3]) || mesma(t[4], t[3]))) olharAtraves(gc, t, 3);
    if (mesma(t[4], t[3])) olharAtraves(gc, t, 4);
    return t;
}

}  // namespace jogo
