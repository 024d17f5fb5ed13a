#include "bench/bench_field.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/scene_access.h"
#include "platform/physics/physics_internal.h"
#include "save/saved_game_text.h"
#include "scene/field_geometry.h"
#include "scene/sprite_ids.h"

namespace bench {
namespace {

namespace campo = conteudo::campo;

constexpr float kSameCell = 0.05f;
constexpr float kPieceZ = -0.2f;   // where the launcher puts pieces
constexpr int kGroupValue = 5;     // outside the values of the filler pattern

std::vector<plat::Vec2> makeCells() {
    std::vector<plat::Vec2> cells;
    for (size_t c = 0; c < campo::kColunasX.size(); ++c) {
        const bool tall = c % 2 == 0;
        const size_t rows = tall ? campo::kCelulasAltas.size() : campo::kCelulasBaixas.size();
        for (size_t r = 0; r < rows; ++r)
            cells.push_back({campo::kColunasX[c], tall ? campo::kCelulasAltas[r] : campo::kCelulasBaixas[r]});
    }
    std::stable_sort(cells.begin(), cells.end(), [](plat::Vec2 a, plat::Vec2 b) {
        return a.y < b.y - kSameCell || (std::fabs(a.y - b.y) <= kSameCell && a.x < b.x);
    });
    return cells;
}

// Columns 1, 3, 5 take 1 and 2 by row, columns 2 and 4 take 3 and 4:
// neighbours always sit in adjacent columns, so they never match.
int fillerValue(plat::Vec2 cell) {
    const bool tall = std::fabs(cell.x) < kSameCell || std::fabs(std::fabs(cell.x) - 1.24f) < kSameCell;
    const int row = int(std::lround((cell.y + 3.0f) / 1.25f));
    return (tall ? 1 : 3) + row % 2;
}

std::string savedGame(const std::vector<int>& values) {
    jogo::JogoSalvo j;
    j.novoLosango = 1;
    j.dinheiro = 100000;  // deletions stay affordable: no early end
    j.valorDeletar = 10;
    const auto& cells = cellsBottomUp();
    for (size_t i = 0; i < values.size(); ++i) j.pecas.push_back({values[i], cells[i].x, cells[i].y, kPieceZ});
    return jogo::escrever(j, conteudo::kMaiorValor);
}

vantorel::test::GameSetup setupFor(const std::vector<int>& values) {
    vantorel::test::GameSetup s;
    s.prefs = [text = savedGame(values)](plat::Preferences& p) {
        p.setFloat("SensibilidadeAcelerometro", 1);
        p.setInt("Som", 0);
        p.setInt("Vibrar", 0);
        p.setString("JogoSalvo", text);
    };
    return s;
}

}  // namespace

const std::vector<plat::Vec2>& cellsBottomUp() {
    static const std::vector<plat::Vec2> cells = makeCells();
    return cells;
}

bool neighbours(plat::Vec2 a, plat::Vec2 b) {
    return std::fabs(std::fabs(a.x - b.x) - 0.62f) < kSameCell && std::fabs(std::fabs(a.y - b.y) - 0.625f) < kSameCell;
}

std::vector<int> valuesWithoutGroups(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(fillerValue(cellsBottomUp()[size_t(i)]));
    return values;
}

GroupLayout groupLayout(int size) {
    const auto& cells = cellsBottomUp();
    const int n = int(cells.size());
    GroupLayout g{valuesWithoutGroups(n), 0, kGroupValue};
    std::vector<int> group{0};
    for (size_t k = 0; k < group.size() && int(group.size()) < size; ++k)
        for (int j = 0; j < n && int(group.size()) < size; ++j)
            if (neighbours(cells[size_t(group[k])], cells[size_t(j)]) &&
                std::find(group.begin(), group.end(), j) == group.end())
                group.push_back(j);
    for (int i : group) g.values[size_t(i)] = kGroupValue;
    // Two pieces of the next value beside one member give the target choice
    // a group to find, as on a real board.
    for (int i : group) {
        std::vector<int> outside;
        for (int j = 0; j < n; ++j)
            if (neighbours(cells[size_t(i)], cells[size_t(j)]) && g.values[size_t(j)] != kGroupValue) outside.push_back(j);
        if (outside.size() < 2) continue;
        g.values[size_t(outside[0])] = g.values[size_t(outside[1])] = kGroupValue + 1;
        break;
    }
    return g;
}

Field::Field(const std::vector<int>& values) : game_(setupFor(values)) {
    if (!game_.runUntilState(Estado::Jogando, 5)) throw std::runtime_error("the saved game did not come into play");
    for (plat::ObjRef p : pieces()) cells_.push_back(p->position().xy());
    if (cells_.size() != values.size()) throw std::runtime_error("the saved game lost pieces");
    // The lid over the walls' top would catch a pile lifted kLift above its
    // cells: the frame benchmarks drop it through where the lid is. Its
    // collider goes, not its object, which the walls' animator sets active
    // again in every frame.
    if (plat::BoxCollider2D* lid = jogo::colisor(jogo::filho(gc().limites, "Tampa"))) lid->setEnabled(false);
    // The pieces' bodies come with the next physics step (and the lid leaves).
    const Estado was = gc().EstadoAtual;
    gc().EstadoAtual = Estado::Pausado;
    for (int i = 0; i < 5 && pieceBodies().size() < cells_.size(); ++i) frame();
    gc().EstadoAtual = was;
    if (pieceBodies().size() != cells_.size()) throw std::runtime_error("the pieces have no bodies");
}

plat::ObjRef Field::pieceInCell(int cell) {
    const plat::Vec2 c = cellsBottomUp()[size_t(cell)];
    for (plat::ObjRef p : pieces()) {
        const plat::Vec3 at = p->position();
        if (std::hypot(at.x - c.x, at.y - c.y) < kSameCell) return p;
    }
    return {};
}

void Field::frame() { game_.engine().frame(plat::Physics::kFixedStep); }

int Field::awakeBodies() {
    int awake = 0;
    for (b2Body* b = game_.engine().physics().impl().world->GetBodyList(); b; b = b->GetNext())
        awake += b->IsAwake() && b->IsEnabled() ? 1 : 0;
    return awake;
}

bool Field::sleep() {
    // Held out of the settle check meanwhile: a full field at rest is a game over.
    GameControllerClassicMode& c = gc();
    const Estado was = c.EstadoAtual;
    c.EstadoAtual = Estado::Pausado;
    for (int i = 0; i < 500 && awakeBodies() > 0; ++i) frame();
    c.EstadoAtual = was;
    c.colidiu = {};
    c.ordemQueda.clear();
    c.combinacoesVerificadas = true;
    return awakeBodies() == 0;
}

std::vector<b2Body*> Field::pieceBodies() {
    std::vector<b2Body*> bodies;
    for (plat::ObjRef p : pieces())
        if (plat::RigidBody2D* rb = jogo::corpo(p); rb && plat::PhysicsAccess::body(*rb))
            bodies.push_back(plat::PhysicsAccess::body(*rb));
    return bodies;
}

void Field::liftScene() {
    std::vector<plat::ObjRef> ps = pieces();
    for (size_t i = 0; i < ps.size() && i < cells_.size(); ++i) {
        const plat::Vec2 to{cells_[i].x, cells_[i].y + kLift};
        ps[i]->setPosition({to.x, to.y, ps[i]->position().z});
        plat::RigidBody2D* rb = jogo::corpo(ps[i]);
        b2Body* body = rb ? plat::PhysicsAccess::body(*rb) : nullptr;
        if (!body) continue;
        // The body follows its object only at the next step: move it now.
        body->SetTransform(b2Vec2(to.x, to.y), body->GetAngle());
        rb->setVelocity({0, 0});
        body->SetAwake(true);
    }
}

}  // namespace bench
