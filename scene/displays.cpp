// The top of the screen: title, score, best score and money.
#include "platform/i18n/translate.h"
#include "scene/build_util.h"
#include "scene/colors.h"
#include "scene/scene_parts.h"

namespace conteudo {
namespace {

using Align = plat::TextLabel::Align;

plat::ObjRef mostrador(Montagem& m, const char* nome, plat::Vec3 lugar, std::string texto,
                       const EstiloTexto& estilo) {
    plat::ObjRef o = objeto(m.cena, nome, {}, lugar);
    escrever(o, std::move(texto), estilo);
    return o;
}

}  // namespace

void montarMostradores(Montagem& m) {
    m.gc.nomeJogo = mostrador(m, "nomeJogo", {0, 4.6f, 0}, plat::tr("VANTOREL"),
                              {.fonte = 0.3f, .cor = cores::kBranco, .ordem = ordem::kMostrador});

    // The score grows to the right; points pop-ups appear below its end.
    m.gc.pontuacaoTela = mostrador(m, "pontuacaoTela", {-1.7f, 3.85f, 0}, "0",
                                   {.fonte = 0.55f, .ordem = ordem::kMostrador, .alinhamento = Align::Left});

    plat::ObjRef estrela = objeto(m.cena, "EstrelaRecorde", {}, {-2.78f, 4.6f, 0});
    pintar(estrela, m.sprites.icone("star"), cores::kRecorde, {0.3f, 0.3f}, ordem::kMostrador);
    // Its text colour is the colour of a new record.
    m.gc.melhorPontuacaoTela = mostrador(
        m, "melhorPontuacaoTela", {-2.55f, 4.6f, 0}, "0",
        {.fonte = 0.24f, .cor = cores::kRecorde, .ordem = ordem::kMostrador, .alinhamento = Align::Left});

    plat::ObjRef moeda = objeto(m.cena, "Moeda", {}, {0.72f, 3.95f, 0});
    pintar(moeda, m.sprites.circulo, cores::kMoeda, {0.3f, 0.3f}, ordem::kMostrador);
    m.gc.dinheiroTela = mostrador(m, "dinheiroTela", {0.95f, 3.95f, 0}, "0",
                                  {.fonte = 0.34f, .ordem = ordem::kMostrador, .alinhamento = Align::Left});

    // Empty until a save fails; the controller writes it.
    m.gc.avisoSalvarTela = mostrador(m, "avisoSalvarTela", {0, 3.4f, 0}, "",
                                     {.fonte = 0.2f, .cor = cores::kRecorde, .ordem = ordem::kMostrador});
}

}  // namespace conteudo
