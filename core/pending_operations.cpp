// Operations not built yet. Each is removed from here when its real
// definition lands; this file must be empty and deleted before release.
#include "core/game_controller.h"

using GC = GameControllerClassicMode;

void GC::GerarNovoLosango() {}
GC::Routine GC::LiberarNovoLosango(Obj) { co_return; }
void GC::TouchHold(Vec3) {}
GC::Obj GC::VerificarInicioLancamentoLosango(Vec3) { return {}; }
void GC::TouchUp(Vec3) {}
void GC::Colisao(Obj, float) {}
GC::Routine GC::LiberarColisaoEm(float) { co_return; }
GC::Routine GC::LiberarAudioEm(float) { co_return; }
void GC::DestruicaoQuedaPecas(Obj) {}
bool GC::HaCombinacoes(Obj, int) { return false; }
bool GC::HaEncaixe(Obj, int) { return false; }
bool GC::VerificarSeEstaNaTabela(Obj) { return false; }
bool GC::VerificarSeEstaNaTabelaDeEncaixe(Obj) { return false; }
void GC::ChecarSePecasParadas() {}
void GC::AdicionarListaOrdemDeQueda(Obj) {}
void GC::AtivarCollidersPecas(bool) {}
void GC::AtivarGravidadePecas(bool) {}
void GC::VerificarObstrucoes() {}
void GC::PassoUnirCombinacoes() {}
void GC::AbrirBuraco(const std::string&) {}

#include "pieces/collision_checker.h"
#include "pieces/destruir_pecas_controller.h"
#include "input/touch_controller.h"
void CollisionChecker::start() {}
void CollisionChecker::onContactEnter(const plat::Contact2D&) {}
void DestruirPecasController::onContactEnter(const plat::Contact2D&) {}
void TouchController::update() {}
#include "core/cena.h"
bool jogo::liberado(ObjRef) { return false; }
