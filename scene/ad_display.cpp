/*
 * Builds a banner and a full-screen advert out of scene objects, both hidden at first, then shows
 * or hides them to match the SDK. montarAnuncios creates the root and its PainelAnuncios, whose
 * pointers the two builders fill in. From then on update copies the SDK's current screen state
 * onto those objects; the panel keeps no advert state of its own.
 */
#include "scene/ad_display.h"

#include <cmath>

#include "platform/ads/simulated_ads.h"
#include "platform/i18n/translate.h"
#include "scene/build_util.h"
#include "scene/colors.h"

namespace conteudo {
namespace {

// The camera sees x in [-3.15, 3.15] and y in [-6.1, 5.1].
constexpr plat::Vec3 kCentroVista{0, -0.5f, 0};
constexpr plat::Vec2 kVista{6.3f, 11.2f};
constexpr float kAlturaBanner = 0.8f;
constexpr int kOrdemBanner = ordem::kFechar + 10;
// Ten above the banner's order, whose text uses just one more, so the full-screen advert covers
// both.
constexpr int kOrdemTelaCheia = ordem::kFechar + 20;
// Texts stay this far inside the screen's sides, in any language.
constexpr float kLarguraTexto = kVista.x - 0.6f;

void montarBanner(Montagem& m, PainelAnuncios& painel, plat::ObjRef raiz) {
    // The view's bottom edge plus half the banner's height: -0.5 - 5.6 + 0.4 = -5.7, which sets
    // the strip flush with the bottom.
    const float y = kCentroVista.y - kVista.y / 2 + kAlturaBanner / 2;
    plat::ObjRef b = objeto(m.cena, "AnuncioBanner", raiz, {0, y, 0});
    pintar(b, m.sprites.quadrado, {236, 239, 244, 255}, {kVista.x, kAlturaBanner}, kOrdemBanner);
    plat::ObjRef t = objeto(m.cena, "Texto", b);
    escrever(t, plat::tr("Test advert  -  banner"), {.fonte = 0.24f, .cor = {60, 64, 80, 255}, .ordem = kOrdemBanner + 1})
        .maxWidth = kLarguraTexto;
    b->setActive(false);
    painel.banner = b;
}

void montarTelaCheia(Montagem& m, PainelAnuncios& painel, plat::ObjRef raiz) {
    plat::ObjRef tela = objeto(m.cena, "AnuncioTelaCheia", raiz, kCentroVista);
    pintar(tela, m.sprites.quadrado, {12, 14, 22, 245}, kVista, kOrdemTelaCheia);
    plat::ObjRef titulo = objeto(m.cena, "Titulo", tela, {0, 1.2f, 0});
    escrever(titulo, plat::tr("Test advert"), {.fonte = 0.5f, .ordem = kOrdemTelaCheia + 1}).maxWidth = kLarguraTexto;
    plat::ObjRef contagem = objeto(m.cena, "Contagem", tela, {0, 0, 0});
    escrever(contagem, "", {.fonte = 0.3f, .cor = {200, 205, 220, 255}, .ordem = kOrdemTelaCheia + 1}).maxWidth =
        kLarguraTexto;
    // The close control sits in the top-right corner the SDK listens to.
    const float lado = plat::SimulatedAdsSdk::kCloseControl * kVista.x;
    // Measured from the screen's centre: half a side in from each edge puts the square's outer
    // corner on the view's corner. The icon is drawn at 60% of that square.
    plat::ObjRef fechar = objeto(m.cena, "Fechar", tela, {kVista.x / 2 - lado / 2, kVista.y / 2 - lado / 2, 0});
    pintar(fechar, m.sprites.icone("close"), {255, 255, 255, 255}, {lado * 0.6f, lado * 0.6f}, kOrdemTelaCheia + 2);
    tela->setActive(false);
    painel.telaCheia = tela;
    painel.contagem = contagem;
}

}  // namespace

void PainelAnuncios::update() {
    const plat::AdsSdk* sdk = engine().ads();
    // Without an SDK a default AdScreen stands in.
    const plat::AdScreen tela = sdk ? sdk->screen() : plat::AdScreen{};
    // setActive is called only when the state differs, not on every update.
    if (banner->activeSelf() != tela.banner) banner->setActive(tela.banner);
    if (telaCheia->activeSelf() != tela.fullscreen) telaCheia->setActive(tela.fullscreen);
    if (!tela.fullscreen) return;
    const double falta = tela.rewardIn;
    // Rounding up keeps the count at 1 or more while time is left: 4.2 shows 5 and 0.3 shows 1.
    if (plat::TextLabel* t = contagem->getComponent<plat::TextLabel>())
        t->text = falta > 0 ? plat::trf("Reward in %d s", int(std::ceil(falta))) : plat::tr("Reward earned - tap X");
}

void montarAnuncios(Montagem& m) {
    plat::ObjRef raiz = objeto(m.cena, "anuncios");
    auto& painel = raiz->addComponent<PainelAnuncios>();
    // update uses the three pointers without a null check, so both builders must have run before
    // its first call.
    montarBanner(m, painel, raiz);
    montarTelaCheia(m, painel, raiz);
}

}  // namespace conteudo
