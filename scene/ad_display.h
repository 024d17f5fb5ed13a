#pragma once
// What the simulated advert network puts on screen: the banner at the
// bottom and a full-screen rewarded advert with its close control. A real
// SDK draws these itself; here the scene stands in for it.
#include "platform/scene/behaviour.h"
#include "scene/scene_parts.h"

namespace conteudo {

class PainelAnuncios : public plat::BehaviourOf<PainelAnuncios> {
public:
    void update() override;
    plat::ObjRef banner, telaCheia, contagem;
};

void montarAnuncios(Montagem& m);

}  // namespace conteudo
