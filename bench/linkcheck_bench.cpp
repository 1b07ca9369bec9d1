// rowquill-linkcheck-bench: 1,000 links answered after 50 ms each, checked with 8 connections at
// once (2 per host and port): over ten host names on one local server, and over eight local
// servers on one address (127.0.0.1, eight ports). The floor is what the connection limits
// allow: 1,000 / min(8, hosts x 2) x 50 ms = 6.25 s; the check's wall time is reported against it.
#include "linkcheck/LinkChecker.h"

#include "LocalHttpServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLinks = 1000;
constexpr int kHosts = 10;
constexpr int kAnswerMs = 50;

void BM_CheckThousandSlowLinks(benchmark::State& state) {
    // Clears the proxy variables so that none set in the environment can carry the requests away
    // from the local server.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    LocalHttpServer server;
    rowquill::LinkCheckOptions options;
    std::vector<std::string> addresses;
    for (int h = 0; h < kHosts; ++h)
        options.hostAddresses.push_back("h" + std::to_string(h) +
                                        ".bench:" + std::to_string(server.port()) + ":127.0.0.1");
    // Link i goes to host i % 10, so link 23 goes to h3.bench. The query i keeps all 1,000
    // addresses distinct.
    for (int i = 0; i < kLinks; ++i)
        addresses.push_back(
            server.url("/wait/" + std::to_string(kAnswerMs) + "?" + std::to_string(i),
                       "h" + std::to_string(i % kHosts) + ".bench"));
    // With jobs at 8, this gives 1000 / 8 = 125 rounds of 50 ms, which is 6.25 s.
    const double floorSeconds = double(kLinks) / options.jobs * kAnswerMs / 1000.0;
    double seconds = 0;
    for (auto _ : state) {
        // A fresh checker each iteration, so no connection or state carries over between timed
        // runs.
        rowquill::LinkChecker checker(options);
        int ok = 0;
        const auto start = std::chrono::steady_clock::now();
        // The index is ignored; only the count of Ok results matters.
        checker.run(addresses, [&](std::size_t, const rowquill::LinkResult& r) {
            ok += r.status == rowquill::LinkStatus::Ok;
        });
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Manual time: the reported time is this wall time of run, not the loop's own timing.
        state.SetIterationTime(seconds);
        // A single failed link marks the whole benchmark as errored, so a short run is never taken
        // for speed.
        if (ok != kLinks)
            state.SkipWithError("not every link answered");
    }
    state.counters["floor_s"] = floorSeconds;
    state.counters["wall_s"] = seconds;
    // A ratio of 1.0 means the floor was met; 7.5 s would give 1.2.
    state.counters["ratio"] = seconds / floorSeconds;
    // The most requests the server saw in progress at once, to set against the connection limits.
    state.counters["max_at_once"] = server.maxInProgress();
    state.counters["connections"] = server.connectionCount();
}
// A single iteration, since one check already takes seconds.
BENCHMARK(BM_CheckThousandSlowLinks)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_CheckThousandSlowLinksOnEightServersOfOneAddress(benchmark::State& state) {
    constexpr int kServers = 8;
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    std::vector<std::unique_ptr<LocalHttpServer>> servers;
    for (int s = 0; s < kServers; ++s)
        servers.push_back(std::make_unique<LocalHttpServer>());
    rowquill::LinkCheckOptions options;
    std::vector<std::string> addresses;
    for (int i = 0; i < kLinks; ++i)
        addresses.push_back(servers[i % kServers]->url("/wait/" + std::to_string(kAnswerMs) + "?" +
                                                       std::to_string(i)));
    // With jobs 8 and perHost 2, min(8, 16) = 8, so the floor is again 6.25 s.
    const int atOnce = std::min(options.jobs, kServers * options.perHost);
    const double floorSeconds = double(kLinks) / atOnce * kAnswerMs / 1000.0;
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
    // Connections are summed over the servers. The peak is the highest single server's, since the
    // limit is per port.
    int connections = 0, mostToOne = 0;
    for (const auto& server : servers) {
        connections += server->connectionCount();
        mostToOne = std::max(mostToOne, server->maxInProgress());
    }
    state.counters["floor_s"] = floorSeconds;
    state.counters["wall_s"] = seconds;
    state.counters["ratio"] = seconds / floorSeconds;
    state.counters["max_to_one_server"] = mostToOne;
    state.counters["connections"] = connections;
}
BENCHMARK(BM_CheckThousandSlowLinksOnEightServersOfOneAddress)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
