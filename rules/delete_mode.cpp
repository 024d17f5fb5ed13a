/*
 * Carries one on/off choice to the button, the controller's flag and the pieces' animators.
 */
#include "rules/delete_mode.h"

#include "core/scene_access.h"

namespace jogo {

namespace {
constexpr plat::Color32 kVermelho{255, 0, 0, 255};

void marcar(ObjRef peca, bool ligado) { setBool(filho(peca, "Conteudo"), "Deletando", ligado); }
}  // namespace

void definirModoDeletar(GameControllerClassicMode& gc, bool ligado) {
    // Without an image only the recolouring is skipped; flag and markers still change.
    if (plat::SpriteRenderer* imagem = sprite(filho(gc.botaoDeletarPeca, "Imagem")))
        imagem->color = ligado ? kVermelho : gc.corOriginalLosangosFundo;
    gc.deletando = ligado;
    // Walks a copy of the child list.
    if (gc.pecas)
        for (ObjRef peca : std::vector<ObjRef>(gc.pecas->children())) marcar(peca, ligado);
    if (gc.novoLosango) marcar(gc.novoLosango, ligado);
}

}  // namespace jogo
