// Banner and rewarded adverts: loading, showing, the waiting screen and
// every advert event.
#include "ads/ad_binding.h"
#include "core/game_controller.h"
#include "core/mundo_externo.h"
#include "core/scene_access.h"

using GC = GameControllerClassicMode;
using namespace jogo;

namespace {

// The unit of the platform we run on; the fallback serves desktop builds.
const std::string& unidade(plat::Engine& motor, const std::string& android, const std::string& iphone, const std::string& exemplo) {
    switch (motor.device().platform()) {
        case plat::Platform::Android: return android;
        case plat::Platform::IPhone: return iphone;
        default: return exemplo;
    }
}

// What differs between the money advert and the continue advert.
struct Recompensado {
    GC::Obj GC::*tela;
    std::string GC::*android;
    std::string GC::*iphone;
    std::string GC::*exemplo;
    std::shared_ptr<plat::RewardedAd> GC::*handle;
    ads::MetodoRecompensa ganhou;
    ads::MetodoEvento carregada, fechada, falhouCarregar, falhouMostrar;
};

const Recompensado kBotao{&GC::telaCarregandoPropagandaRecompensa, &GC::ID_Recompensa_Botao_Android,
    &GC::ID_Recompensa_Botao_IPhone, &GC::ID_Recompensa_Botao_Exemplo, &GC::recompensaAdBotao,
    static_cast<ads::MetodoRecompensa>(&GC::GanhouRecompensaBotao), &GC::PropagandaBotaoCarregada,
    &GC::PropagandaBotaoFechada, &GC::CarregarPropagandaBotaoFalhouCarregar,
    &GC::CarregarPropagandaBotaoFalhouMostrar};

const Recompensado kContinuar{&GC::telaCarregandoPropagandaContinuar, &GC::ID_Recompensa_Continuar_Android,
    &GC::ID_Recompensa_Continuar_IPhone, &GC::ID_Recompensa_Continuar_Exemplo, &GC::recompensaAdContinuar,
    static_cast<ads::MetodoRecompensa>(&GC::GanhouRecompensaContinuar), &GC::PropagandaContinuarCarregada,
    &GC::PropagandaContinuarFechada, &GC::CarregarPropagandaContinuarFalhouCarregar,
    &GC::CarregarPropagandaContinuarFalhouMostrar};

void carregarRecompensado(GC& gc, const Recompensado& r) {
    gc.EstadoAnterior = gc.EstadoAtual;
    gc.tempoCarregandoPropaganda = 0;
    gc.EstadoAtual = Estado::CarregandoPropaganda;
    setInt(gc.*r.tela, "Mostrar", 1);
    plat::AdsSdk* sdk = gc.engine().ads();
    if (!sdk) return;  // no ads layer: the give-up button still gets the player out
    auto ad = sdk->createRewarded(unidade(gc.engine(), gc.*r.android, gc.*r.iphone, gc.*r.exemplo));
    gc.*r.handle = ad;
    ad->onEarnedReward = ads::ligar(gc, r.handle, ad, r.ganhou);
    ad->onLoaded = ads::ligar(gc, r.handle, ad, r.carregada);
    ad->onClosed = ads::ligar(gc, r.handle, ad, r.fechada);
    ad->onFailedToLoad = ads::ligar(gc, r.handle, ad, r.falhouCarregar);
    ad->onFailedToShow = ads::ligar(gc, r.handle, ad, r.falhouMostrar);
    ad->load();
}

// Returns to the state left only from the advert's own state: a close that
// comes after the game has moved on (the player gave up on a loaded advert,
// then a reward went on, or the SDK closes twice) must not pull it back.
void fecharTela(GC& gc, GC::Obj tela) {
    setInt(tela, "Mostrar", 0);
    if (gc.EstadoAtual == Estado::CarregandoPropaganda) gc.EstadoAtual = gc.EstadoAnterior;
    if (plat::GameObject* b = gc.botaoFecharPropaganda.get()) b->setActive(false);
}

}  // namespace

GC::Routine GC::CarregarPropagandas() {
    co_await plat::WaitForSeconds{3};
    plat::AdsSdk* sdk = engine().ads();
    if (!sdk) co_return;
    if (!internetAlcancavel(engine()) || !liberado(engine(), relogio)) {
        startRoutine(CarregarPropagandas(), "CarregarPropagandas");
        co_return;
    }
    bannerView = sdk->createBanner(unidade(engine(), ID_Banner_Android, ID_Banner_IPhone, ID_Banner_Exemplo),
                                   plat::AdPosition::Bottom);
    bannerView->onLoaded = ads::ligar(*this, &GC::PropagandaBannerCarregada);
    bannerView->onFailedToLoad = ads::ligar(*this, &GC::CarregarPropagandaBannerFalhou);
    bannerView->load();
}

void GC::RemoverBanner() {
    if (bannerView) bannerView->destroy();
    bannerView.reset();
}

void GC::CarregarPropagandaBotao() { carregarRecompensado(*this, kBotao); }
void GC::CarregarPropagandaContinuar() { carregarRecompensado(*this, kContinuar); }

void GC::PropagandaBannerCarregada(void*, const plat::AdEventArgs&) {}

void GC::CarregarPropagandaBannerFalhou(void*, const plat::AdEventArgs&) {
    // The failed view is dropped; the next try makes a new one.
    RemoverBanner();
    startRoutine(CarregarPropagandas(), "CarregarPropagandas");
}

void GC::PropagandaBotaoCarregada(void*, const plat::AdEventArgs&) {
    if (recompensaAdBotao) recompensaAdBotao->show();
}

void GC::PropagandaContinuarCarregada(void*, const plat::AdEventArgs&) {
    if (recompensaAdContinuar) recompensaAdContinuar->show();
}

void GC::PropagandaBotaoFechada(void*, const plat::AdEventArgs&) {
    setBool(botaoRecompensa, "Mostrar", false);
    fecharTela(*this, telaCarregandoPropagandaRecompensa);
}

void GC::PropagandaContinuarFechada(void*, const plat::AdEventArgs&) {
    fecharTela(*this, telaCarregandoPropagandaContinuar);
}

void GC::CarregarPropagandaBotaoFalhouCarregar(void* sender, const plat::AdEventArgs& args) {
    PropagandaBotaoFechada(sender, args);
    TocarEfeitoSonoro(acErro, 1);
}

void GC::CarregarPropagandaContinuarFalhouCarregar(void* sender, const plat::AdEventArgs& args) {
    PropagandaContinuarFechada(sender, args);
    TocarEfeitoSonoro(acErro, 1);
}

void GC::CarregarPropagandaBotaoFalhouMostrar(void* sender, const plat::AdEventArgs& args) {
    CarregarPropagandaBotaoFalhouCarregar(sender, args);
}

void GC::CarregarPropagandaContinuarFalhouMostrar(void* sender, const plat::AdEventArgs& args) {
    CarregarPropagandaContinuarFalhouCarregar(sender, args);
}
