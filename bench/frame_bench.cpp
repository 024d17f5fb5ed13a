// Frame costs against the step of a plain Box2D world holding only the same
// pieces and floor: a falling pile, a pile asleep, and the frame that finds
// a group and picks its target. Every frame holds exactly one physics step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bare_world.h"
#include "bench/bench_field.h"
#include "bench/stats.h"

namespace bench {
namespace {

constexpr int kBatch = 20;  // frames per timed batch: the lifted pile is still falling after them

// Kept out of line so a profiler can count just the timed part.
template <class F>
[[gnu::noinline]] double secondsOf(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void fail(benchmark::State& st, const std::string& why) { st.SkipWithError(why.c_str()); }

// The pile as a launched piece leaves it: every body awake and falling.
void busyFrame(benchmark::State& st) {
    Field field(valuesWithoutGroups(int(st.range(0))));
    BareWorld plain(field);
    std::vector<double> frames, bares;
    for (auto _ : st) {
        plain.lift();
        const double bare = secondsOf([&] {
            for (int i = 0; i < kBatch; ++i) plain.step();
        });
        field.liftScene();
        field.gc().EstadoAtual = Estado::Caindo;
        const double frame = secondsOf([&] {
            for (int i = 0; i < kBatch; ++i) field.frame();
        });
        st.SetIterationTime(frame);
        frames.push_back(frame / kBatch);
        bares.push_back(bare / kBatch);
    }
    st.counters["frame_us"] = median(frames) * 1e6;
    st.counters["bare_us"] = median(bares) * 1e6;
}

// A pile at rest costs almost nothing: its bodies sleep.
void restFrame(benchmark::State& st) {
    Field field(valuesWithoutGroups(int(st.range(0))));
    BareWorld plain(field);
    if (!field.sleep()) return fail(st, "the pile never fell asleep");
    if (!plain.sleep()) return fail(st, "the plain world's pile never fell asleep");
    std::vector<double> frames, bares;
    for (auto _ : st) {
        const double bare = secondsOf([&] {
            for (int i = 0; i < kBatch; ++i) plain.step();
        });
        const double frame = secondsOf([&] {
            for (int i = 0; i < kBatch; ++i) field.frame();
        });
        st.SetIterationTime(frame);
        frames.push_back(frame / kBatch);
        bares.push_back(bare / kBatch);
    }
    if (field.awakeBodies() != 0 || field.gc().EstadoAtual != Estado::Jogando)
        return fail(st, "the pile woke up: " + std::to_string(field.awakeBodies()) + " bodies awake, state " +
                            std::to_string(int(field.gc().EstadoAtual)));
    st.counters["frame_us"] = median(frames) * 1e6;
    st.counters["bare_us"] = median(bares) * 1e6;
}

// Puts the frozen group back in play, resting and awake as the settle check
// finds a pile, with the group's member first in the fall order.
void rearm(Field& field, plat::ObjRef member) {
    GameControllerClassicMode& gc = field.gc();
    gc.AtivarCollidersPecas(true);
    gc.AtivarGravidadePecas(true);
    gc.combinacoes.clear();
    gc.quantidadeCombinacoes = 0;
    gc.EstadoAtual = Estado::Pausado;
    for (int i = 0; i < 5; ++i) field.frame();  // contacts come back
    gc.colidiu = {};
    gc.ordemQueda = {member};
    gc.combinacoesVerificadas = false;
    gc.EstadoAtual = Estado::Caindo;
}

// The frame in which the settle check finds the pile at rest, searches the
// fall order, finds the group, picks its target and freezes the pile.
void searchFrame(benchmark::State& st) {
    const int size = int(st.range(0));
    const GroupLayout layout = groupLayout(size);
    Field field(layout.values);
    plat::ObjRef member = field.pieceInCell(layout.member);
    if (!member) return fail(st, "the group's piece is not on its cell");
    std::vector<double> frames;
    int missed = 0;
    for (auto _ : st) {
        rearm(field, member);
        const double frame = secondsOf([&] { field.frame(); });
        st.SetIterationTime(frame);
        const auto& c = field.gc().combinacoes;
        if (field.gc().EstadoAtual == Estado::UnindoCombinacoes && int(c.size()) == size) {
            frames.push_back(frame);
        } else {
            ++missed;
        }
    }
    if (frames.empty() || missed > int(frames.size()) / 10)
        return fail(st, "the search did not find the group (" + std::to_string(missed) + " frames)");
    st.counters["frame_us"] = median(frames) * 1e6;
}

BENCHMARK(busyFrame)->Arg(0)->Arg(6)->Arg(12)->Arg(18)->Iterations(25)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(restFrame)->Arg(18)->Iterations(25)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(searchFrame)->Arg(3)->Arg(6)->Arg(9)->Iterations(60)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
