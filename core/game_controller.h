#pragma once
// The one game controller. Its member functions live in the folder of their
// subsystem; this header is the index, grouped the same way.
#include <memory>
#include <string>
#include <vector>

#include "core/estado.h"
#include "platform/ads/ads_sdk.h"
#include "platform/audio/audio.h"
#include "platform/math.h"
#include "platform/routine/routine.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/render_components.h"

class GameControllerClassicMode : public plat::BehaviourOf<GameControllerClassicMode> {
public:
    using Obj = plat::ObjRef;
    using Vec3 = plat::Vec3;
    using Color32 = plat::Color32;
    using Clip = plat::AudioClipRef;
    using Routine = plat::Routine;

    // One member of a group of equal pieces.
    struct Combinacoes {
        Combinacoes(Obj Peca, Obj PecaAlvo, int Indice) : indice(Indice), peca(Peca), pecaAlvo(PecaAlvo) {}
        int indice = 0;
        Obj peca;
        Obj pecaAlvo;
    };

    GameControllerClassicMode();

    // ---- core/: runtime entry points, start-up, new game, restart ----------
    void start() override;                 // core/startup.cpp
    void update() override;                // core/frame_step.cpp
    void onFocus(bool focusStatus) override;  // core/focus.cpp
    Routine Iniciar(float tempo);          // core/new_game.cpp
    void PrepararNovoJogo();               // the start-up's new-game branch
    void ReiniciarTudo();                  // core/restart.cpp
    Routine ProxPassoReiniciar(float tempo);
    void CarregarFase();
    void PassoReiniciando();               // frame step, Reiniciando branch

    // ---- settings/: the pause screen's settings, kept in preferences -------
    void SetarFPS(int aux);                // settings/settings.cpp
    void SensibilidadeAcelerometro(float aux);
    void onQuit() override;                // stores the settings

    // ---- pieces/: model, next piece, aiming and launch, collisions ---------
    Obj SpawnarPeca(bool cinematico);      // pieces/piece_model.cpp
    void VestirPeca(Obj peca, int valor);
    static int ValorDe(Obj peca);          // the piece's name parsed; 0 when absent
    void GerarNovoLosango();               // pieces/next_piece.cpp
    Routine LiberarNovoLosango(Obj peca);
    Obj VerificarInicioLancamentoLosango(Vec3 posicao);  // pieces/aiming.cpp
    void RecusarLancamento();              // a refused launch: error clip, the waiting piece shakes
    Routine TremerRecusa(Obj peca);
    void MostrarPreviaPouso();             // pieces/landing_preview.cpp: frame step, marks while aiming
    void Colisao(Obj go, float intensidade);  // pieces/collisions.cpp
    Routine LiberarColisaoEm(float tempo);
    Routine LiberarAudioEm(float tempo);
    void DestruicaoQuedaPecas(Obj pecaDestruir);

    // ---- rules/: match detection, settling, merges --------------------------
    bool HaCombinacoes(Obj pecaVerificar, int index);   // rules/match.cpp
    bool HaEncaixe(Obj pecaVerificar, int index);
    bool VerificarSeEstaNaTabela(Obj pecaAux);
    bool VerificarSeEstaNaTabelaDeEncaixe(Obj pecaAux);
    void ChecarSePecasParadas();           // rules/settling.cpp
    void AdicionarListaOrdemDeQueda(Obj go);
    void AtivarCollidersPecas(bool valor);
    void AtivarGravidadePecas(bool valor);
    void VerificarObstrucoes();
    void PassoUnirCombinacoes();           // rules/merge.cpp, frame step branch
    void AbrirBuraco(const std::string& valor);

    // ---- effects/: shake, pulses, sound, vibration, pop-ups -----------------
    void Shake();                          // effects/shake.cpp
    Routine PrecisaShake(float tempo);
    void Pulso(Color32 corAux, Vec3 posicaoAux);  // effects/pulse.cpp
    Routine AdicionarCor(float ordem, Color32 corAux, Obj lf, int escolha);
    void VoltarCores();
    void TocarEfeitoSonoro(Clip somAtual, float vol);  // effects/feedback.cpp
    Routine Vibrar(int tempoV);
    Routine DestruirEm(Obj obj, float tempo);
    void MostrarPontosGanhos(int valor, int cor);

    // ---- economy/: score and prices ----------------------------------------
    void PrintPontuacao();                 // economy/score.cpp
    void PrintValorDeletar();
    void PrintValorRecompensa();
    static int Arredondar(int valor);

    // ---- save/: the saved game ----------------------------------------------
    void SalvarJogo(bool valor);           // save/saved_game.cpp
    void SalvarJogo(bool valor, int dinheiro);  // with this money instead of the display's
    void CarregarJogo();
    bool RetomarJogoSalvo();               // CarregarJogo's work; false when the text was discarded
    Obj GerarLosango(int valor);
    void MostrarAvisoSalvar();             // save/save_notice.cpp

    // ---- endgame/: game over and continue -----------------------------------
    bool FimDeJogo();                      // endgame/game_over.cpp
    Routine FimDeJogoParcial();
    void ChamarGameOver();
    Routine ChamarGameOverEm(float tempo);
    Routine VerificarBotaoContinuarFimDeJogo(float tempo);
    void PassoFimDeJogo();                 // frame step, FimDeJogo branch

    // ---- ads/: advert loading, showing, events and rewards ------------------
    Routine CarregarPropagandas();         // ads/advertising.cpp
    void CarregarPropagandaBotao();
    void CarregarPropagandaContinuar();
    void RemoverBanner();                  // destroys the banner, if one was created
    void PropagandaBannerCarregada(void* sender, const plat::AdEventArgs& args);
    void CarregarPropagandaBannerFalhou(void* sender, const plat::AdEventArgs& args);
    void PropagandaBotaoCarregada(void* sender, const plat::AdEventArgs& args);
    void PropagandaContinuarCarregada(void* sender, const plat::AdEventArgs& args);
    void PropagandaBotaoFechada(void* sender, const plat::AdEventArgs& args);
    void PropagandaContinuarFechada(void* sender, const plat::AdEventArgs& args);
    void CarregarPropagandaBotaoFalhouCarregar(void* sender, const plat::AdEventArgs& args);
    void CarregarPropagandaContinuarFalhouCarregar(void* sender, const plat::AdEventArgs& args);
    void CarregarPropagandaBotaoFalhouMostrar(void* sender, const plat::AdEventArgs& args);
    void CarregarPropagandaContinuarFalhouMostrar(void* sender, const plat::AdEventArgs& args);
    void PassoCarregandoPropaganda();      // ads/loading_screen.cpp: frame step, CarregandoPropaganda branch
    Routine AtivarBotaoRecompensa();       // ads/rewards.cpp
    Routine DesativarBotaoRecompensa();
    void GanhouRecompensaBotao(void* sender, const plat::AdReward& args);
    Routine GanhouRecompensaBotao();
    void GanhouRecompensaContinuar(void* sender, const plat::AdReward& args);
    Routine GanhouRecompensaContinuar();

    // ---- input/: touch hold and release --------------------------------------
    void TouchHold(Vec3 posicao);          // input/touch_hold.cpp
    void TouchUp(Vec3 posicao);            // input/touch_dispatch.cpp

    // ---- share/: sharing the screen or the score ----------------------------
    Routine Compartilhar();                // share/share.cpp

    // ======================= fields ===========================================
    // State.
    Estado EstadoAtual = Estado::PreparandoTabuleiro;
    Estado EstadoAnterior = Estado::PreparandoTabuleiro;

    // Scene: board, pieces and camera.
    Obj losangoProxJogada, losangoModel;
    std::vector<Color32> coresLosangos;
    std::vector<plat::SpriteId> spritesLosangos;
    Obj losangos, limites, pecas, fundo, areaToqueLosangos, nomeJogo, cameraPrincipal, excluidos;

    // Scene: effect and pop-up templates.
    Obj explosao, explosaoMaior, ondaChoque, comboLayout;
    Obj instaciaPontuacaoGanha, instaciaDinheiroGasto, instaciaDinheiroGanho;

    // Scene: text displays.
    Obj pontuacaoTela, dinheiroTela, melhorPontuacaoTela, valorRecompensa, valorDeletar;
    Obj dinheiroTelaPropaganda, dinheiroTelaGameOver, avisoSalvarTela;

    // Scene: screens.
    Obj pauseTela, relogio, gameOverTela, telaCarregandoPropagandaRecompensa;
    Obj telaCarregandoPropagandaContinuar, shakeTela;

    // Scene: buttons.
    Obj botaoDeletarPeca, botaoPause, botaoPlay, botaoResetar, botaoRecompensa;
    Obj botaoContinuarGameOver, botaoAvaliarGameOver, botaoCompartilharGameOver;
    Obj botaoReiniciarGameOver, botaoSom, botaoVibrar, botaoCompartilharCenario;
    Obj botaoMaisJogos, botaoFecharPropaganda, botaoPreviaPouso;

    // Scene: audio.
    Obj efeitosSonoros;
    Clip acClique, acClique1, acRecompensa, acErro, acFimDeJogo, acFimDeJogoMelhor;
    Clip acNovaPeca, acBotaoRecompensa;
    std::vector<Clip> acColisao, acGrave, acJuncao;

    // Field, pieces and turn resolution.
    std::vector<Obj> losangosFundo;
    Color32 corOriginalLosangosFundo{51, 56, 83, 255};
    std::vector<Combinacoes> combinacoes;
    std::vector<Combinacoes> encaixes;
    int numeroMaisBaixo = 2;
    int combo = 0;
    std::vector<Obj> ordemQueda;
    int quantidadeCombinacoes = 0;
    int ultimoNovoLosango = 0;
    Obj losangoBrilhante;
    Obj previaPouso;  // holds the two landing marks, "Marca0" and "Marca1"
    Obj ultimaPeca;
    bool deletando = false;
    Obj novoLosango;
    Obj pecaTremendo;  // the waiting piece while its refusal shake runs
    float tempoUnirCombinacoes = 0;
    bool verificador1 = false, verificador2 = false, verificador3 = false;
    bool verificador4 = false, verificador5 = false;
    Obj colidiu;
    bool combinacoesVerificadas = true;
    bool pecaCertaCombinacaoEncontrada = false;
    bool contabilizar = true;
    float tempoPecasParadas = 0;

    // Score, money and rewards.
    int pontuacao = 0;
    float pontuacaoAux = 0;
    float pontuacaoTempo = 0;
    bool continuou = false;
    int vezesBotaoRecompensaApareceu = 0;
    int jogadasSequenciais = 0;
    float tempoAtualDinheiroFimDeJogo = 0;
    float tempoAlvoDinheiroFimDeJogo = 2.5f;
    int dinheiroInicialFimDeJogo = 0;
    int dinheiroAlvoFimDeJogo = 0;

    // Shake, camera and accelerometer.
    Vec3 shakeInicio, shakeAlvo, posLimiteBase;
    float tempoAtualShake = 0, tempoAlvoShake = 0, distanciaAlvoShake = 0;
    float balancoMagnitude = 0;
    int escolhaShake = 0;
    float porcentagemShake = 0.8f;
    Vec3 posBaseCam, posIniCam, posAlvoCam;
    float sensibilidadeAcelerometro = 0;
    bool balancouCelular = false;

    // Feedback rate limits.
    bool colisaoLiberada = true;
    bool audioLiberado = true;
    float tempoUltimaColisao = 0;

    // Restart.
    bool reiniciando = false;
    int melhorPontuacaoReAux = 0, dinheiroReAux = 0, valorDeletarReAux = 0, pontuacaoReAux = 0;
    float tempoReiniciar = 0;
    float tempoReiniciarAlvo = 2.0f;

    // Adverts, store links and focus.
    std::shared_ptr<plat::BannerView> bannerView;
    std::shared_ptr<plat::RewardedAd> recompensaAdContinuar, recompensaAdBotao;
    // Advert units: the game's own on Android, the network's test units elsewhere.
    std::string ID_Banner_Android = "vantorel-android/banner";
    std::string ID_Recompensa_Continuar_Android = "vantorel-android/rewarded-continue";
    std::string ID_Recompensa_Botao_Android = "vantorel-android/rewarded-money";
    std::string ID_Banner_IPhone = "test/banner";
    std::string ID_Recompensa_Continuar_IPhone = "test/rewarded";
    std::string ID_Recompensa_Botao_IPhone = "test/rewarded";
    std::string ID_Banner_Exemplo = "test/banner";
    std::string ID_Recompensa_Continuar_Exemplo = "test/rewarded";
    std::string ID_Recompensa_Botao_Exemplo = "test/rewarded";
    // Store pages.
    std::string LINK_Android = "https://store.orvendale.example/store/apps/details?id=com.orvendale.vantorel";
    std::string LINK_IPhone = "https://apps.orvendale.example/app/vantorel/id0000000000";
    float tempoCarregandoPropaganda = 0;
    bool emFoco = false;
};
