// Parses and writes (compact) the same documents with this library, RapidJSON's DOM
// and nlohmann::json in one process and prints the best of several runs. This library
// reads and writes code page 936 text, the others UTF-8; every figure is given in MB/s
// of the document's UTF-8 size, so all three are measured against the same document.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "bench_documents.h"
#include "foundation/json/json_document.h"
#include "foundation/text/conversions.h"

namespace zorv::bench {
namespace {

double seconds() {
    LARGE_INTEGER frequency, counter;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <typename Work>
double timed(Work work) {
    const double start = seconds();
    work();
    return seconds() - start;
}

struct Figures {
    double ours = 1e30, rapid = 1e30, nlohmann = 1e30;  // the shortest time of each, in seconds
};

// Runs each measurement `runs` times in all, keeping its shortest time. The runs are
// made in rounds in which each library takes its turn for a few runs in a row: runs in
// a row keep a library's memory warm as in real use, and the rounds keep a change in
// the machine's load from favouring one library.
template <typename Ours, typename Rapid, typename Lohmann>
Figures bestOf(int runs, Ours ours, Rapid rapid, Lohmann lohmann) {
    constexpr int kRounds = 5;
    const int inARow = std::max(1, runs / kRounds);
    Figures best;
    for (int round = 0; round < kRounds; ++round) {
        for (int k = 0; k < inARow; ++k) best.ours = std::min(best.ours, ours());
        for (int k = 0; k < inARow; ++k) best.rapid = std::min(best.rapid, rapid());
        for (int k = 0; k < inARow; ++k) best.nlohmann = std::min(best.nlohmann, lohmann());
    }
    return best;
}

void report(const char* what, double megabytes, const Figures& f) {
    std::printf("  %-6s  zorv %8.1f MB/s   rapidjson %8.1f MB/s   nlohmann %8.1f MB/s   "
                "zorv/rapidjson %.2f   zorv/nlohmann %.2f\n",
                what, megabytes / f.ours, megabytes / f.rapid, megabytes / f.nlohmann, f.rapid / f.ours,
                f.nlohmann / f.ours);
}

void run(const char* name, const std::wstring& document, int runs) {
    const std::string gbk = wideToText(document);
    const std::string utf8 = wideToUtf8(document);
    const double megabytes = static_cast<double>(utf8.size()) / 1e6;
    std::printf("%s: %.2f MB as UTF-8, %.2f MB as code page 936, best of %d runs each\n", name, megabytes,
                static_cast<double>(gbk.size()) / 1e6, runs);

    const Figures parse = bestOf(
        runs,
        [&] {
            JsonDocument doc;
            return timed([&] { doc.load(gbk); });
        },
        [&] {
            rapidjson::Document doc;
            return timed([&] { doc.Parse(utf8.c_str()); });
        },
        [&] {
            nlohmann::json doc;
            return timed([&] { doc = nlohmann::json::parse(utf8); });
        });
    report("parse", megabytes, parse);

    JsonDocument ours;
    JsonParseResult result;
    ours.load(gbk, kJsonDefaultOptions, &result);
    rapidjson::Document rapid;
    rapid.Parse(utf8.c_str());
    const nlohmann::json lohmann = nlohmann::json::parse(utf8);
    if (!result.ok() || rapid.HasParseError()) std::printf("  a parser refused the document\n");

    std::size_t sizes[3] = {};
    const Figures write = bestOf(
        runs,
        [&] {
            std::string text;
            const double time = timed([&] { text = ours.toJson(); });
            sizes[0] = text.size();
            return time;
        },
        [&] {
            rapidjson::StringBuffer buffer;
            const double time = timed([&] {
                rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
                rapid.Accept(writer);
            });
            sizes[1] = buffer.GetSize();
            return time;
        },
        [&] {
            std::string text;
            const double time = timed([&] { text = lohmann.dump(); });
            sizes[2] = text.size();
            return time;
        });
    report("write", megabytes, write);
    std::printf("  written: zorv %zu bytes (code page 936), rapidjson %zu, nlohmann %zu (UTF-8)\n", sizes[0], sizes[1],
                sizes[2]);
    // What every writer pays at least: new memory for its result, touched once.
    double fresh = 1e30;
    for (int k = 0; k < runs; ++k) {
        fresh = std::min(fresh, timed([&] {
            std::string text(sizes[1], ' ');
            sizes[2] = text.size();
        }));
    }
    std::printf("  for scale: a new string of the written size, filled once, takes %.1f ms\n", fresh * 1e3);
}

}  // namespace
}  // namespace zorv::bench

int main() {
    using namespace zorv::bench;
    run("launcher data", launcherData(20'000'000), 10);
    run("language pack", languagePack(200'000), 200);
    return 0;
}
