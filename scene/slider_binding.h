#pragma once
// On the pause screen: connects its two sliders to the controller's
// handlers. It connects them at its own start-up, which runs after the
// controller's, so the values the start-up puts on the sliders are not
// taken for the player's moves; from then on every change is one.
#include "platform/scene/behaviour.h"

namespace conteudo {

class LigacaoSliders : public plat::BehaviourOf<LigacaoSliders> {
public:
    void start() override;
};

}  // namespace conteudo
