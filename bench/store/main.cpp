// tools/bench store: what the pack and the memory-cache image cost against plain files.
//   pack:  2,000 enciphered entries of 1 to 100 KB read with PackReader::readFile,
//          against the same bytes read from 2,000 plain files (goal: within 2x)
//   image: a memory cache of 5,000 PNG-sized values (about 50 MB) saved and loaded as
//          its image file, against writing and reading the same bytes as one file
//          (goal: within 1.5x)
// Each figure is the best of several rounds after a warm-up, so the file cache is warm
// for both sides.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "foundation/pack/pack_reader.h"
#include "foundation/store/hash_table.h"
#include "foundation/system/whole_file.h"
#include "tools/pack_writer/pack_writer.h"

namespace zorv {
namespace {

// removeScratch is passed this same count, so it deletes every plain file benchPack wrote.
constexpr int kEntries = 2000;
constexpr int kCacheValues = 5000;

// Deterministic filler, so that every run measures the same bytes.
class Numbers {
public:
    // Unsigned arithmetic wraps the step modulo 2^32; the fixed start state gives the same
    // sequence on every run.
    std::uint32_t next() { return state_ = state_ * 1664525u + 1013904223u; }
    // Inclusive of both ends; e.g. between(1024, 102400) returns 1024 + next() % 101377.
    std::uint32_t between(std::uint32_t low, std::uint32_t high) { return low + next() % (high - low + 1); }
    Bytes bytes(std::size_t size) {
        Bytes result(size);
        // Keeps the top 8 bits, which vary more than the low bits of a power-of-two-modulus
        // generator.
        for (auto& byte : result) byte = static_cast<std::uint8_t>(next() >> 24);
        return result;
    }

private:
    // One Numbers object is used by benchPack and then benchImage, so the image values depend on
    // how many draws the pack benchmark made.
    std::uint32_t state_ = 12345;
};

std::wstring scratchFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH, temp);
    // GetTempPathW returns a path ending in a backslash, so the name is appended directly; the
    // process id keeps parallel runs apart. Failed folder creation is ignored and shows up later
    // as failed writes.
    const std::wstring folder = std::wstring(temp) + L"zorv-bench-store-" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(folder.c_str(), nullptr);
    ::CreateDirectoryW((folder + L"\\plain").c_str(), nullptr);
    return folder;
}

void removeScratch(const std::wstring& folder, int plainFiles) {
    for (int i = 0; i < plainFiles; ++i) ::DeleteFileW((folder + L"\\plain\\" + std::to_wstring(i) + L".js").c_str());
    ::RemoveDirectoryW((folder + L"\\plain").c_str());
    // These are the only files the two benchmarks write outside the plain folder; RemoveDirectoryW
    // removes only empty folders, so a stray file leaves the folder in place.
    for (const wchar_t* file : {L"\\app.arae", L"\\MemoryCache.dat", L"\\plain.dat"}) {
        ::DeleteFileW((folder + file).c_str());
    }
    ::RemoveDirectoryW(folder.c_str());
}

bool benchPack(const std::wstring& folder, Numbers& numbers) {
    PackWriter writer;
    std::size_t total = 0;
    for (int i = 0; i < kEntries; ++i) {
        const Bytes bytes = numbers.bytes(numbers.between(1024, 100 * 1024));
        total += bytes.size();
        const std::wstring name = std::to_wstring(i) + L".js";
        // The plain file and the pack entry get the same bytes, which the later size and content
        // checks depend on.
        if (!writeWholeFile(folder + L"\\plain\\" + name, bytes) || !writer.addFile(L"js\\" + name, bytes, false)) {
            return false;
        }
    }
    if (!writer.writeTo(folder + L"\\app.arae")) return false;

    PackReader reader;
    // Opening is timed once, with no warm-up, unlike the reads below.
    const double open = bench::seconds([&] { reader.open(wideToText(folder + L"\\app.arae"), kPackKey); });
    if (!reader.isOpen()) return false;
    std::size_t plainBytes = 0;
    std::size_t packBytes = 0;
    const double plain = bench::best([&] {
        plainBytes = 0;
        for (int i = 0; i < kEntries; ++i) {
            // A file that cannot be read counts as zero bytes, which then fails the total check
            // instead of stopping the run.
            plainBytes += readWholeFile(folder + L"\\plain\\" + std::to_wstring(i) + L".js").value_or(Bytes{}).size();
        }
    });
    const double pack = bench::best([&] {
        packBytes = 0;
        for (int i = 0; i < kEntries; ++i) packBytes += reader.readFile("/js/" + std::to_string(i) + ".js").size();
    });
    // Every entry's size is checked, but only entry 7 is compared byte for byte.
    if (plainBytes != total || packBytes != total ||
        reader.readFile("/js/7.js") != readWholeFile(folder + L"\\plain\\7.js").value_or(Bytes{})) {
        std::printf("pack: the bytes read differ from the plain files\n");
        return false;
    }
    // Divides by 2^20, so the MB figures are mebibytes.
    std::printf("pack:  %d entries, %.1f MB; open %.1f ms\n", kEntries, total / 1048576.0, open * 1000);
    std::printf("       plain files %.1f ms, pack %.1f ms, ratio %.2f (goal <= 2.0: %s)\n", plain * 1000, pack * 1000,
                pack / plain, pack / plain <= 2.0 ? "met" : "NOT met");
    return true;
}

bool benchImage(const std::wstring& folder, Numbers& numbers) {
    HashTable cache;
    cache.create(ValueTypeCode::Text, ValueTypeCode::ByteArray);
    for (int i = 0; i < kCacheValues; ++i) {
        const std::string key = "C:\\Program Files\\App" + std::to_string(i) + "\\app.exe|48";
        cache.set(key, numbers.bytes(numbers.between(5 * 1024, 15 * 1024)));
    }
    const std::wstring imageFile = folder + L"\\MemoryCache.dat";
    const std::wstring plainFile = folder + L"\\plain.dat";
    // The plain side writes and reads exactly this image, so both sides move the same number of
    // bytes.
    const Bytes same = cache.toImage();

    bool saved = true;
    bool loaded = true;
    // The flag is ANDed across the warm-up and every round, so a single failed save fails the run;
    // the call comes first, so each round still saves.
    const double save = bench::best([&] { saved = cache.saveImageFile(imageFile) && saved; });
    const double write = bench::best([&] { writeWholeFile(plainFile, same); });
    HashTable restored;
    // The same table is loaded again each round; the count check below confirms it still holds
    // kCacheValues entries afterwards.
    const double load = bench::best([&] { loaded = restored.loadImageFile(imageFile) && loaded; });
    const double read = bench::best([&] { readWholeFile(plainFile); });
    if (!saved || !loaded || restored.count() != kCacheValues || restored.toImage().size() != same.size() ||
        readWholeFile(imageFile).value_or(Bytes{}) != same) {
        std::printf("image: the cache did not round-trip\n");
        return false;
    }
    // The two operations are combined, e.g. save 30 + load 20 ms against write 25 + read 15 ms
    // gives 1.25, which meets the goal even if one pair alone is above 1.5.
    const double ratio = (save + load) / (write + read);
    std::printf("image: %d values, %.1f MB\n", kCacheValues, same.size() / 1048576.0);
    std::printf("       save %.1f ms against write %.1f ms (%.2f); load %.1f ms against read %.1f ms (%.2f)\n",
                save * 1000, write * 1000, save / write, load * 1000, read * 1000, load / read);
    std::printf("       save and load ratio %.2f (goal <= 1.5: %s)\n", ratio, ratio <= 1.5 ? "met" : "NOT met");
    return true;
}

}  // namespace
}  // namespace zorv

int main() {
    const std::wstring folder = zorv::scratchFolder();
    zorv::Numbers numbers;
    const bool pack = zorv::benchPack(folder, numbers);
    const bool image = zorv::benchImage(folder, numbers);
    // Cleanup runs even when a benchmark fails, and the exit code is 1 if either one returned
    // false.
    zorv::removeScratch(folder, zorv::kEntries);
    return pack && image ? 0 : 1;
}
