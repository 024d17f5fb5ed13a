// Sharing a screenshot (or, without the storage permission, the score) to
// the Android share chooser; elsewhere the score goes to the system's own
// share sheet where it has one (a browser's), else nothing happens.
#include "core/cena.h"
#include "core/game_controller.h"

using GC = GameControllerClassicMode;
using namespace jogo;

namespace {

constexpr const char* kPermissao = "android.permission.READ_EXTERNAL_STORAGE";
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kAutoridade = "com.orvendale.vantorel.fileprovider";
constexpr const char* kArquivo = "Vantorel.png";

plat::JavaValue campoIntent(plat::AndroidBridge& a, const char* campo) { return a.getStaticField(kIntent, campo); }

// Writes the screen as PNG into the data folder, replacing the old file.
std::string salvarCaptura() {
    plat::Device& device = motor().device();
    std::string caminho = device.persistentDataPath() + "/" + kArquivo;
    std::vector<uint8_t> png = plat::encodePng(device.captureScreen());
    if (png.empty() || !device.writeFile(caminho, png)) plat::logLine("screenshot could not be written to " + caminho);
    return caminho;
}

// The share intent, in the order the share sheet expects; `caminho` empty
// means a text-only share.
void compartilhar(const std::string& caminho, const std::string& texto) {
    plat::AndroidBridge& a = motor().device().android();
    plat::JavaValue atividade = a.getStaticField(kClasseJogadorAndroid, "currentActivity");
    plat::JavaObjectRef intent = a.construct(kIntent, {});
    a.call(intent, "setAction", {campoIntent(a, "ACTION_SEND")});
    bool imagem = !caminho.empty();
    if (imagem) {
        plat::JavaObjectRef arquivo = a.construct("java.io.File", {caminho});
        plat::JavaValue link = a.callStatic("androidx.core.content.FileProvider", "getUriForFile",
                                            {atividade, std::string(kAutoridade), arquivo});
        a.call(intent, "putExtra", {campoIntent(a, "EXTRA_STREAM"), link});
    }
    a.call(intent, "setType", {std::string(imagem ? "image/png" : "text/plain")});
    a.call(intent, "putExtra", {campoIntent(a, "EXTRA_SUBJECT"), std::string("Vantorel")});
    a.call(intent, "putExtra", {campoIntent(a, "EXTRA_TEXT"), texto});
    if (imagem) a.call(intent, "addFlags", {campoIntent(a, "FLAG_GRANT_READ_URI_PERMISSION")});
    plat::JavaValue escolha = a.callStatic(kIntent, "createChooser", {intent, std::string()});
    if (auto* obj = std::get_if<plat::JavaObjectRef>(&atividade)) a.call(*obj, "startActivity", {escolha});
    else plat::logLine("share: no current activity");
}

}  // namespace

GC::Routine GC::Compartilhar() {
    if (motor().device().platform() != plat::Platform::Android) {
        // Elsewhere the system's own share sheet takes the score, where there is one.
        motor().device().shareText(std::to_string(pontuacao) + "!\n#vantorel\n" + LINK_Android);
        co_return;
    }
    plat::Permissions& permissoes = motor().device().permissions();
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
        compartilhar(salvarCaptura(), "#vantorel\n" + LINK_Android);
    else
        compartilhar("", std::to_string(pontuacao) + "!\n#vantorel\n" + LINK_Android);
    co_await plat::WaitEndOfFrame{};
    co_await plat::WaitForSeconds{2};
    co_await plat::WaitEndOfFrame{};
    setBool(botaoCompartilharCenario, "fade", false);
}
