// rowquill-linkcheck-bench: 1,000 links over ten host names, each answered by a local server
// after 50 ms, checked with 8 connections at once (2 per host). The floor is what the connection
// limit allows: 1,000 / 8 x 50 ms = 6.25 s; the check's wall time is reported against it.
#include "linkcheck/LinkChecker.h"

#include "LocalHttpServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kLinks = 1000;
constexpr int kHosts = 10;
constexpr int kAnswerMs = 50;

void BM_CheckThousandSlowLinks(benchmark::State& state) {
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    LocalHttpServer server;
    rowquill::LinkCheckOptions options;
    std::vector<std::string> addresses;
    for (int h = 0; h < kHosts; ++h)
        options.hostAddresses.push_back("h" + std::to_string(h) +
                                        ".bench:" + std::to_string(server.port()) + ":127.0.0.1");
    for (int i = 0; i < kLinks; ++i)
        addresses.push_back(
            server.url("/wait/" + std::to_string(kAnswerMs) + "?" + std::to_string(i),
                       "h" + std::to_string(i % kHosts) + ".bench"));
    const double floorSeconds = double(kLinks) / options.jobs * kAnswerMs / 1000.0;
    double seconds = 0;
    for (auto _ : state) {
        rowquill::LinkChecker checker(options);
        int ok = 0;
        const auto start = std::chrono::steady_clock::now();
        checker.run(addresses, [&](std::size_t, const rowquill::LinkResult& r) {
            ok += r.status == rowquill::LinkStatus::Ok;
        });
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (ok != kLinks)
            state.SkipWithError("not every link answered");
    }
    state.counters["floor_s"] = floorSeconds;
    state.counters["wall_s"] = seconds;
    state.counters["ratio"] = seconds / floorSeconds;
    state.counters["max_at_once"] = server.maxInProgress();
    state.counters["connections"] = server.connectionCount();
}
BENCHMARK(BM_CheckThousandSlowLinks)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
