#include "pieces/landing_preview.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "pieces/aiming.h"
#include "rules/column_tops.h"

using GC = GameControllerClassicMode;

namespace jogo {

namespace {

constexpr int kLinhas = 7;          // lattice rows from the floor: even columns 0 to 6, odd ones 1 to 5
constexpr int kCelulas = 18;
constexpr float kNaCelula = 0.3f;   // a piece this near a cell holds it
constexpr float kNoVertice = 0.004f;  // a drop this near a vertex below is a tie
constexpr uint8_t kAlfaCerta = 200, kAlfaIncerta = 90;

struct Celula {
    int coluna, linha;
};

int topo(int c) { return c % 2 == 0 ? kLinhas - 1 : kLinhas - 2; }
bool valida(int c, int l) { return c >= 0 && c < kColunas && l >= 0 && l <= topo(c) && (c + l) % 2 == 0; }
int indice(Celula p) { return kCabecasColunas[size_t(p.coluna)] + (topo(p.coluna) - p.linha) / 2; }

// Which cells the field's pieces hold, each piece in the cell nearest to it.
class Rede {
public:
    explicit Rede(const GC& gc) : gc_(gc) {
        if (!gc.pecas) return;
        // Read once: every piece is held against every cell.
        for (int i = 0; i < kCelulas; ++i) celulas_[size_t(i)] = gc.losangosFundo[size_t(i)]->position().xy();
        for (ObjRef peca : gc.pecas->children()) marcar(peca);
    }
    ObjRef ocupante(int c, int l) const { return valida(c, l) ? ocupantes_[size_t(indice({c, l}))] : ObjRef{}; }
    bool ocupada(int c, int l) const { return bool(ocupante(c, l)); }
    float x(int c) const { return cabecaDaColuna(gc_, c)->position().x; }

private:
    void marcar(ObjRef peca) {
        const plat::Vec2 p = peca->position().xy();
        int melhor = -1;
        float menor = kNaCelula;
        for (int i = 0; i < kCelulas; ++i) {
            const plat::Vec2 c = celulas_[size_t(i)];
            const float d = std::hypot(p.x - c.x, p.y - c.y);
            if (d < menor) menor = d, melhor = i;
        }
        if (melhor >= 0) ocupantes_[size_t(melhor)] = peca;
    }
    const GC& gc_;
    std::array<plat::Vec2, kCelulas> celulas_{};
    std::array<ObjRef, kCelulas> ocupantes_{};
};

// The side a piece dropped at x slides off the vertex under it: away from
// it; 0 when right above a piece's, which the physics tips either way. A
// tooth's tip tips it to the right.
int ladoDaQueda(const Rede& rede, Celula p, float x) {
    ObjRef abaixo = rede.ocupante(p.coluna, p.linha - 2);
    const float vertice = abaixo ? abaixo->position().x : rede.x(p.coluna);
    if (std::fabs(x - vertice) >= kNoVertice) return x < vertice ? -1 : 1;
    return abaixo ? 0 : 1;
}

void acrescentar(std::vector<int>& celulas, int i) {
    if (std::find(celulas.begin(), celulas.end(), i) == celulas.end()) celulas.push_back(i);
}

// A piece rests on two pieces below it, on one and a side wall, in a notch
// of the floor, or on a tooth's tip beside one piece: pressed into that
// piece's contact skin, its vertex stays on the near side of the tip (only
// a piece dropped straight onto the tip beside a piece on its left is
// tipped on to the right, as on an empty floor). Short of that it slides
// off the one piece under it, off a vertex right below (a piece's or a
// tooth's) to the side it is moving to, or falls straight on down its
// column. Each cell it may end in joins `fins`.
void descer(const Rede& rede, Celula p, float x, int lado, std::vector<int>& fins) {
    for (;;) {
        const int c = p.coluna, l = p.linha;
        if (c % 2 == 0 && l == 0) return acrescentar(fins, indice(p));
        const bool paredeEsq = c == 0, paredeDir = c == kColunas - 1;
        const bool esq = rede.ocupada(c - 1, l - 1), dir = rede.ocupada(c + 1, l - 1);
        if ((esq || paredeEsq) && (dir || paredeDir)) return acrescentar(fins, indice(p));
        const bool dente = c % 2 == 1 && l == 1;  // a tooth's tip right below
        if (!paredeEsq && !paredeDir && esq != dir) {
            if (dente && !(lado == 0 && esq)) return acrescentar(fins, indice(p));
            lado = esq ? 1 : -1;
        } else if (dente || rede.ocupada(c, l - 2)) {
            if (paredeEsq || paredeDir) lado = paredeEsq ? 1 : -1;
            else if (lado == 0) lado = ladoDaQueda(rede, p, x);
            if (lado == 0) {
                descer(rede, {c - 1, l - 1}, x, -1, fins);
                return descer(rede, {c + 1, l - 1}, x, 1, fins);
            }
        } else {
            p.linha -= 2;
            continue;
        }
        p = {c + lado, l - 1};
    }
}

int colunaMaisProxima(const Rede& rede, float x) {
    int melhor = 0;
    for (int c = 1; c < kColunas; ++c)
        if (std::fabs(x - rede.x(c)) < std::fabs(x - rede.x(melhor))) melhor = c;
    return melhor;
}

plat::Color32 corDaEspera(const GC& gc) {
    const plat::SpriteRenderer* s = sprite(filho(gc.novoLosango, "CorFundo"));
    return s ? s->color : plat::Color32{255, 255, 255, 255};
}

bool mirando(const GC& gc) {
    return gc.EstadoAtual == Estado::Jogando && gc.losangoBrilhante && gc.novoLosango && !gc.deletando &&
           gc.engine().prefs().getInt("PreviaPouso") == 1;
}

}  // namespace

std::vector<int> celulasDePouso(const GC& gc, plat::Vec3 guia) {
    if (!cabecasPresentes(gc) || gc.losangosFundo.size() < size_t(kCelulas)) return {};
    const Rede rede(gc);
    std::vector<int> celulas;
    for (float x : pontosDeQueda(gc.engine(), guia)) {
        const int c = colunaMaisProxima(rede, x);
        descer(rede, {c, topo(c)}, x, 0, celulas);
    }
    return celulas;
}

}  // namespace jogo

void GC::MostrarPreviaPouso() {
    const std::vector<int> celulas = jogo::mirando(*this) ? jogo::celulasDePouso(*this, losangoBrilhante->position())
                                                           : std::vector<int>{};
    for (int i = 0; i < 2; ++i) {
        Obj marca = jogo::filho(previaPouso, i);
        if (!marca) continue;
        const bool mostrar = size_t(i) < celulas.size();
        if (marca->activeSelf() != mostrar) marca->setActive(mostrar);
        if (!mostrar) continue;
        Obj celula = losangosFundo[size_t(celulas[size_t(i)])];
        if (marca->position() != celula->position()) marca->setPosition(celula->position());
        if (plat::SpriteRenderer* s = jogo::sprite(marca)) {
            s->color = jogo::corDaEspera(*this);
            s->color.a = celulas.size() == 1 ? jogo::kAlfaCerta : jogo::kAlfaIncerta;
        }
        // The middle matches the cell, which colour pulses tint.
        plat::SpriteRenderer* miolo = jogo::sprite(jogo::filho(marca, "Miolo"));
        if (const plat::SpriteRenderer* fundo = jogo::sprite(celula); miolo && fundo) miolo->color = fundo->color;
    }
}
