/*
 * Charges for a deletion, using the displays as the source of both price and balance.
 */
#include "economy/payment.h"

#include <cstdint>
#include <string>

#include "core/scene_access.h"
#include "effects/money_popup.h"
#include "save/saved_game_text.h"

namespace jogo {

void pagarDelecao(GameControllerClassicMode& gc) {
    gc.startRoutine(gc.Vibrar(30), "Vibrar");
    // Read before PrintValorDeletar below overwrites the price.
    const int preco = lerInteiro(gc.valorDeletar);
    // Widened before negation, so no int price can overflow.
    escreverTexto(gc.dinheiroTela, std::to_string(somaSaturada(lerInteiro(gc.dinheiroTela), -int64_t(preco))));
    mostrarDinheiro(gc, gc.instaciaDinheiroGasto, "-" + std::to_string(preco));
    gc.engine().prefs().setInt("Dinheiro", lerInteiro(gc.dinheiroTela));
    gc.PrintPontuacao();
    gc.PrintValorDeletar();
}

}  // namespace jogo
