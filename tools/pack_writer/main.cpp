// pack_writer <folder> <pack file> [--plain .png,.jpg,...]
// Packs the folder into a resource pack for this build's key; files with the listed
// extensions are stored plain, all others enciphered.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/system/command_line.h"
#include "tools/pack_writer/pack_writer.h"

namespace {

std::vector<std::wstring> splitList(const std::wstring& list) {
    std::vector<std::wstring> items;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(L',', start), list.size());
        if (comma > start) items.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

int report(const std::wstring& message, int code) {
    std::fprintf(stderr, "pack_writer: %s\n", zorv::wideToText(message, CP_ACP).c_str());
    return code;
}

}  // namespace

int main() {
    const std::vector<std::wstring> args = zorv::processArguments();

    std::vector<std::wstring> plain;
    if (args.size() == 5 && args[3] == L"--plain") {
        plain = splitList(args[4]);
    } else if (args.size() != 3) {
        return report(L"usage: pack_writer <folder> <pack file> [--plain .png,.jpg,...]", 2);
    }
    zorv::PackWriter writer;
    if (!writer.addTree(args[1], plain) || !writer.writeTo(args[2])) return report(writer.error(), 1);
    return 0;
}
