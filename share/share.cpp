// Sharing a screenshot (or, without the storage permission, the score) to
// the Android share chooser; elsewhere the score goes to the system's own
// share sheet where it has one (a browser's), else nothing happens. The
// device makes the system calls.
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/scene_access.h"

using GC = GameControllerClassicMode;
using namespace jogo;

namespace {

constexpr const char* kPermissao = "android.permission.READ_EXTERNAL_STORAGE";

// The screen as PNG; empty, and the share the text alone, when it cannot be encoded.
std::vector<uint8_t> captura(plat::Device& aparelho) {
    std::vector<uint8_t> png = plat::encodePng(aparelho.captureScreen());
    if (png.empty()) plat::logLine("screenshot could not be encoded; sharing the text alone");
    return png;
}

}  // namespace

GC::Routine GC::Compartilhar() {
    if (engine().device().platform() != plat::Platform::Android) {
        // Elsewhere the system's own share sheet takes the score, where there is one.
        engine().device().share(std::to_string(pontuacao) + "!\n#vantorel\n" + LINK_Android, {});
        co_return;
    }
    plat::Permissions& permissoes = engine().device().permissions();
    const bool concedida = permissoes.hasPermission(kPermissao);
    if (!concedida) {
        emFoco = false;
        permissoes.requestPermission(kPermissao);
        co_await plat::WaitUntil{[this] { return emFoco; }};
        co_await plat::WaitEndOfFrame{};
        co_await plat::WaitForSeconds{0.2f};
        co_await plat::WaitEndOfFrame{};
        if (permissoes.hasPermission(kPermissao)) {
            startRoutine(Compartilhar(), "Compartilhar");
            co_return;
        }
    }
    RemoverBanner();
    co_await plat::WaitEndOfFrame{};
    co_await plat::WaitForSeconds{0.1f};
    co_await plat::WaitEndOfFrame{};
    if (concedida)
        engine().device().share("#vantorel\n" + LINK_Android, captura(engine().device()));
    else
        engine().device().share(std::to_string(pontuacao) + "!\n#vantorel\n" + LINK_Android, {});
    co_await plat::WaitEndOfFrame{};
    co_await plat::WaitForSeconds{2};
    co_await plat::WaitEndOfFrame{};
    setBool(botaoCompartilharCenario, "fade", false);
}
