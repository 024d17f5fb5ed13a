#pragma once
// The real game at its first waiting piece, with pieces put straight into
// the cells of the lattice. A cell is named by its column (0 to 4, left to
// right) and its lattice row from the floor (0 to 6): columns 0, 2 and 4
// hold the even rows, columns 1 and 3 the odd ones, and face-to-face
// neighbours differ by one in both.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "support/game_fixture.h"

namespace vantorel::test {

using GC = GameControllerClassicMode;
using Obj = plat::ObjRef;

class TurnTest : public GameTest {
protected:
    virtual GameSetup ajustes() { return {}; }
    void SetUp() override {
        start(ajustes());
        // On Android, vibrations reach the recording bridge as one-shot effects.
        game().android().setStaticField("android.os.Build$VERSION", "SDK_INT", int32_t(26));
        ASSERT_TRUE(game().runUntilState(Estado::Jogando, 5));
    }
    // Durations of the vibrations handed to Android since the last call.
    std::vector<int> vibracoes() {
        std::vector<int> d;
        for (const std::string& linha : game().android().calls()) {
            const size_t i = linha.find("createOneShot(");
            if (i != std::string::npos) d.push_back(std::stoi(linha.substr(i + 14)));
        }
        game().android().clearCalls();
        return d;
    }

    // The waiting piece may be launched: released and most of the way
    // through its appearing.
    bool lancavel() {
        const plat::Animator* a = jogo::animador(gc().novoLosango);
        return a && a->speed > 0 && a->normalizedTime() > 0.7f;
    }

    // Position in the cell list: columns from their head down.
    static constexpr int kCabecas[] = {0, 4, 7, 11, 14};
    static int indiceCelula(int coluna, int linha) {
        const int topo = coluna % 2 == 0 ? 6 : 5;
        return kCabecas[coluna] + (topo - linha) / 2;
    }
    // The head (top cell) of a column.
    Obj cabeca(int coluna) { return gc().losangosFundo.at(size_t(kCabecas[coluna])); }
    plat::Vec3 celula(int coluna, int linha) {
        return gc().losangosFundo.at(size_t(indiceCelula(coluna, linha)))->position();
    }

    // A field piece of `valor` in the cell; held still unless `solta`.
    Obj pecaEm(int coluna, int linha, int valor, bool solta = false) {
        Obj p = gc().GerarLosango(valor);
        p->setPosition(celula(coluna, linha));
        p->setParent(gc().pecas);
        jogo::corpo(p)->setKinematic(!solta);
        return p;
    }
    // A fresh combination search from p, as every caller starts one.
    bool buscar(Obj p) {
        gc().pecaCertaCombinacaoEncontrada = false;
        gc().combinacoes = {GC::Combinacoes(p, p, 0)};
        return gc().HaCombinacoes(p, 0);
    }
    // Forgets what the sound player played last.
    void esquecerSons() { jogo::comp<plat::AudioSource>(gc().efeitosSonoros)->clip = nullptr; }
    // Some voice holds `clip`: the main one keeps its last clip, an extra
    // copy lives while its clip plays.
    bool soou(const plat::AudioClipRef& clip) {
        for (Obj o : game().scene().allObjects())
            if (const auto* a = jogo::comp<plat::AudioSource>(o); a && a->clip == clip) return true;
        return false;
    }
    int rotinas(const std::string& nome) {
        int n = 0;
        for (const std::string& r : gc().routineNames()) n += r == nome;
        return n;
    }
};

}  // namespace vantorel::test
