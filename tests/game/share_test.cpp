// Sharing on Android through the recording bridge: the three permission
// paths, the screenshot file, and no sharing elsewhere.
#include <filesystem>
#include <fstream>
#include <regex>

#include "core/scene_access.h"
#include "support/game_fixture.h"

namespace vantorel::test {
namespace {

constexpr const char* kPermissao = "android.permission.READ_EXTERNAL_STORAGE";
const std::string kLink = "https://store.orvendale.example/store/apps/details?id=com.orvendale.vantorel";

// The call log without the bridge's object numbers.
std::vector<std::string> chamadas(GameHarness& g) {
    // The numbers depend on how many objects the bridge has handed out, so "Intent#3>" becomes
    // "Intent>" and the lines can be compared with fixed text.
    std::vector<std::string> out;
    for (const std::string& l : g.android().calls())
        out.push_back(std::regex_replace(l, std::regex("#[0-9]+>"), ">"));
    return out;
}

// Builds the exact bridge calls expected for one share, in order. An empty arquivo means a text
// share, which leaves out the file, its stream and the read flag and changes the type to
// text/plain.
std::vector<std::string> intencao(const std::string& arquivo, const std::string& texto) {
    const std::string atividade = "<com.orvendale.vantorel.PlayerActivity.currentActivity>";
    std::vector<std::string> v = {
        "getStatic com.orvendale.vantorel.PlayerActivity.currentActivity",
        "construct android.content.Intent()",
        "getStatic android.content.Intent.ACTION_SEND",
        "call <android.content.Intent> setAction(<android.content.Intent.ACTION_SEND>)"};
    if (!arquivo.empty()) {
        // The file is handed over as a content URI from the FileProvider, because current Android
        // does not let an app pass a plain file URI to another one.
        v.push_back("construct java.io.File(\"" + arquivo + "\")");
        v.push_back("callStatic androidx.core.content.FileProvider.getUriForFile(" + atividade +
                    ", \"com.orvendale.vantorel.fileprovider\", <java.io.File>)");
        v.push_back("getStatic android.content.Intent.EXTRA_STREAM");
        v.push_back("call <android.content.Intent> putExtra(<android.content.Intent.EXTRA_STREAM>, "
                    "<androidx.core.content.FileProvider.getUriForFile>)");
    }
    v.push_back(std::string("call <android.content.Intent> setType(\"") + (arquivo.empty() ? "text/plain" : "image/png") +
                "\")");
    v.push_back("getStatic android.content.Intent.EXTRA_SUBJECT");
    v.push_back("call <android.content.Intent> putExtra(<android.content.Intent.EXTRA_SUBJECT>, \"Vantorel\")");
    v.push_back("getStatic android.content.Intent.EXTRA_TEXT");
    v.push_back("call <android.content.Intent> putExtra(<android.content.Intent.EXTRA_TEXT>, \"" + texto + "\")");
    if (!arquivo.empty()) {
        // Without this flag the receiving app may not open the provider's URI; a text share has
        // nothing to grant.
        v.push_back("getStatic android.content.Intent.FLAG_GRANT_READ_URI_PERMISSION");
        v.push_back("call <android.content.Intent> addFlags(<android.content.Intent.FLAG_GRANT_READ_URI_PERMISSION>)");
    }
    v.push_back("callStatic android.content.Intent.createChooser(<android.content.Intent>, \"\")");
    v.push_back("call " + atividade + " startActivity(<android.content.Intent.createChooser>)");
    return v;
}

std::vector<std::string> juntar(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ShareTest : public GameTest {
protected:
    GameHarness& naAndroid() {
        GameHarness& g = start({.platform = plat::Platform::Android});
        // The launch makes calls of its own, so the game first runs past its opening and the log
        // is then cleared; what remains belongs to the share.
        g.seconds(1.5);
        g.android().clearCalls();
        return g;
    }
    // Sharing runs as a routine on the controller, so it advances only while the test runs frames.
    void compartilhar(GameHarness& g) { g.gc().startRoutine(g.gc().Compartilhar(), "Compartilhar"); }
    std::string arquivo(GameHarness& g) { return (g.folder() / "data" / "Vantorel.png").string(); }
};

TEST_F(ShareTest, PermissionHeldSharesTheScreenshotAndFadesTheButton) {
    GameHarness& g = naAndroid();
    g.permissions().setGranted(kPermissao, true);
    jogo::setBool(g.gc().botaoCompartilharCenario, "fade", true);
    compartilhar(g);
    g.seconds(0.5);
    // The doubled backslash puts a backslash and an n into the expected text, not a line break,
    // matching the form a log line has.
    EXPECT_EQ(chamadas(g), juntar({std::string("hasPermission ") + kPermissao},
                                  intencao(arquivo(g), "#vantorel\\n" + kLink)));
    EXPECT_TRUE(jogo::animador(g.gc().botaoCompartilharCenario)->getBool("fade"));
    // The button's flag is still set after 0.5 s, when the share has already gone out, and must be
    // cleared by 2.5 s.
    g.seconds(2);
    EXPECT_FALSE(jogo::animador(g.gc().botaoCompartilharCenario)->getBool("fade"));
}

TEST_F(ShareTest, ScreenshotIsAPngOfTheScreenReplacingTheOldFile) {
    GameHarness& g = naAndroid();
    g.permissions().setGranted(kPermissao, true);
    std::filesystem::create_directories(g.folder() / "data");
    // A three-byte file already lies at the path, so the size check below also shows that it was
    // replaced.
    std::ofstream(arquivo(g)) << "old";
    compartilhar(g);
    g.seconds(0.5);
    std::ifstream f(arquivo(g), std::ios::binary);
    std::vector<unsigned char> png((std::istreambuf_iterator<char>(f)), {});
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    // Byte 0 of a PNG is not text, hence the name is read from byte 1. The header's fields follow
    // 8 bytes of signature, 4 of length and 4 of chunk type, so width is at 16 and height at 20,
    // highest byte first.
    auto be32 = [&](size_t at) { return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
    EXPECT_EQ(be32(16), g.backend().screenWidth());
    EXPECT_EQ(be32(20), g.backend().screenHeight());
    EXPECT_EQ(png[25], 2);  // colour type 2: RGB, no alpha
}

TEST_F(ShareTest, PermissionGrantedInTheDialogSharesAfterFocusReturns) {
    GameHarness& g = naAndroid();
    // The request is granted at once, but the routine must still wait for the focus event, which
    // the test holds back.
    g.permissions().grantOnRequest = true;
    compartilhar(g);
    g.seconds(1);
    // The dialog is up: nothing is shared until the game has focus again.
    EXPECT_EQ(chamadas(g), (std::vector<std::string>{std::string("hasPermission ") + kPermissao,
                                                     std::string("requestPermission ") + kPermissao}));
    g.engine().postFocus(true);
    g.seconds(0.5);
    // After focus returns, the granted path checks the permission twice before sharing, while the
    // refused path below checks it once.
    std::vector<std::string> esperado = {std::string("hasPermission ") + kPermissao,
                                         std::string("requestPermission ") + kPermissao,
                                         std::string("hasPermission ") + kPermissao,
                                         std::string("hasPermission ") + kPermissao};
    EXPECT_EQ(chamadas(g), juntar(esperado, intencao(arquivo(g), "#vantorel\\n" + kLink)));
}

TEST_F(ShareTest, PermissionRefusedSharesTheScoreAsText) {
    GameHarness& g = naAndroid();
    // Nothing grants the permission here, so the check after the focus event fails and the share
    // falls back to text.
    compartilhar(g);
    g.frames(2);
    g.engine().postFocus(true);
    g.seconds(0.6);
    std::vector<std::string> esperado = {std::string("hasPermission ") + kPermissao,
                                         std::string("requestPermission ") + kPermissao,
                                         std::string("hasPermission ") + kPermissao};
    // The text opens with the score, 0 in a game just begun, and the missing file shows that no
    // screenshot was saved on this path.
    EXPECT_EQ(chamadas(g), juntar(esperado, intencao("", "0!\\n#vantorel\\n" + kLink)));
    EXPECT_FALSE(std::filesystem::exists(arquivo(g)));
}

TEST_F(ShareTest, OtherPlatformsShareNothing) {
    GameHarness& g = start();
    g.seconds(1.5);
    g.android().clearCalls();
    compartilhar(g);
    // Three seconds outlast the whole Android sequence, so a late call would show up too; even the
    // permission check must be absent.
    g.seconds(3);
    EXPECT_TRUE(g.android().calls().empty());
}

}  // namespace
}  // namespace vantorel::test
