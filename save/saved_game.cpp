/*
 * Turns the running game into one stored text and rebuilds a game from it. Saving copies counters,
 * displayed figures and field pieces into a JogoSalvo, has it written as text and stores that
 * under one preference key. Resuming reads the same key, restores the header first, then spawns
 * the waiting piece and the field pieces. Both directions pass the size of the colour table, which
 * bounds the piece values.
 */
#include <string>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "platform/log.h"
#include "save/saved_game_text.h"

using GC = GameControllerClassicMode;

namespace {

int tamanhoTabela(const GC& gc) { return int(gc.coresLosangos.size()); }

// The best score and the price are parsed back from their on-screen labels, while the money comes
// from the caller. Needs gc.pecas to be set, which SalvarJogo checks first.
jogo::JogoSalvo fotografar(const GC& gc, int dinheiro) {
    jogo::JogoSalvo j;
    j.continuou = gc.continuou;
    j.vezesBotaoRecompensaApareceu = gc.vezesBotaoRecompensaApareceu;
    j.numeroMaisBaixo = gc.numeroMaisBaixo;
    j.pontuacao = gc.pontuacao;
    j.melhorPontuacao = jogo::lerInteiro(gc.melhorPontuacaoTela);
    j.dinheiro = dinheiro;
    j.valorDeletar = jogo::lerInteiro(gc.valorDeletar);
    j.ultimoNovoLosango = gc.ultimoNovoLosango;
    j.novoLosango = GC::ValorDe(gc.novoLosango);
    for (GC::Obj peca : gc.pecas->children()) {
        if (peca->pendingDestroy()) continue;  // gone at the end of this frame
        const plat::Vec3 p = peca->position();
        j.pecas.push_back({GC::ValorDe(peca), p.x, p.y, p.z});
    }
    return j;
}

void restaurarCabecalho(GC& gc, const jogo::JogoSalvo& j) {
    gc.continuou = j.continuou;
    gc.vezesBotaoRecompensaApareceu = j.vezesBotaoRecompensaApareceu;
    gc.numeroMaisBaixo = j.numeroMaisBaixo;
    gc.pontuacao = j.pontuacao;
    // The float copy restarts equal to the integer score.
    gc.pontuacaoAux = float(j.pontuacao);
    jogo::escreverTexto(gc.pontuacaoTela, std::to_string(j.pontuacao));
    jogo::escreverTexto(gc.melhorPontuacaoTela, std::to_string(j.melhorPontuacao));
    jogo::escreverTexto(gc.dinheiroTela, std::to_string(j.dinheiro));
    jogo::escreverTexto(gc.valorDeletar, std::to_string(j.valorDeletar));
    gc.ultimoNovoLosango = j.ultimoNovoLosango;
}

}  // namespace

void GC::SalvarJogo(bool valor) { SalvarJogo(valor, jogo::lerInteiro(dinheiroTela)); }

// Pieces outside the field and figures past their caps never reach the text
// (see saved_game_text.h): what is written here always reads back.
void GC::SalvarJogo(bool valor, int dinheiro) {
    std::string texto;
    // With valor false, or with no piece in the field and no score, texto stays empty and replaces
    // any earlier game in the store below.
    if (valor && pecas && (pecas->childCount() > 0 || pontuacao > 0)) {
        // Returning here skips the store, so the earlier text survives.
        if (!novoLosango) {
            plat::logLine("game not saved: there is no waiting piece; the last saved game stays");
            return;
        }
        texto = jogo::escrever(fotografar(*this, dinheiro), tamanhoTabela(*this));
    }
    engine().prefs().setString("JogoSalvo", texto);
    // Every turn: the file is synced to storage off the frame.
    engine().prefs().saveInBackground();
}

void GC::CarregarJogo() { RetomarJogoSalvo(); }

// Returns true when a saved game was restored, false when a new one was prepared instead. Dropped
// piece entries are logged and do not stop the resume.
bool GC::RetomarJogoSalvo() {
    plat::Preferences& p = engine().prefs();
    const jogo::LeituraJogoSalvo leitura = jogo::lerJogoSalvo(p.getString("JogoSalvo"), tamanhoTabela(*this));
    for (const std::string& motivo : leitura.descartadas) plat::logLine("saved game: " + motivo);
    if (!leitura.jogo) {
        // A header the game did not write: start afresh rather than half-restore it.
        plat::logLine("saved game discarded, a new game starts: " + leitura.motivo);
        p.setString("JogoSalvo", "");
        p.saveInBackground();
        PrepararNovoJogo();
        return false;
    }
    const jogo::JogoSalvo& j = *leitura.jogo;
    restaurarCabecalho(*this, j);
    novoLosango = GerarLosango(j.novoLosango);
    // Kinematic, so gravity does not pull the waiting piece down.
    if (plat::RigidBody2D* corpo = jogo::corpo(novoLosango)) corpo->setKinematic(true);
    // Entries were written in the field's child order, so the pieces are parented in that order
    // again.
    for (const jogo::PecaSalva& s : j.pecas) {
        Obj peca = GerarLosango(s.valor);
        if (!peca) continue;
        peca->setPosition({s.x, s.y, s.z});
        peca->setParent(pecas, true);
    }
    return true;
}

GC::Obj GC::GerarLosango(int valor) {
    Obj peca = SpawnarPeca(false);
    VestirPeca(peca, valor);
    return peca;
}
