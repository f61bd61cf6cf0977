// A resource pack with the three language files the launcher reads, made with the
// project's pack writer, and the same files in the folder that debug mode reads.
// Each file says which it is in "exe.greet"; "exe.only" is only in the base, and so are
// a few texts of the settings window's menus ("exe.menu") and the desktop shortcut's note
// ("exe.tips.lnkRemarks", whose placeholder is in capitals: it is matched in any case).
#pragma once

#include <string>
#include <string_view>

#include "tests/support/scratch_folder.h"
#include "tools/pack_writer/pack_writer.h"

namespace zorv::testing_support {

// "简体" / "繁體" / "调试" in code page 936 (the pack's texts are 8-bit).
inline constexpr std::string_view kSimplifiedGreeting = "\xBC\xF2\xCC\xE5";
inline constexpr std::string_view kTraditionalGreeting = "\xB7\xB1\xF3\x77";
inline constexpr std::string_view kDebugGreeting = "\xB5\xF7\xCA\xD4";

inline std::string baseLanguageFile() {
    return R"({"exe":{"greet":")" + std::string(kSimplifiedGreeting) +
           R"(","only":"base","tips":{"errFNF":"no {name}","creatWinFail":"no panel",)"
           R"("lnkRemarks":"made by {NAME}"},)"
           R"("menu":{"refresh":"Refresh","openDebug":"Debug","exit":"Exit","selectAll":"Select all"}},)"
           R"("main":{"title":"main-cn","n":1},)"
           R"("set":{"title":"set-cn"}})";
}
inline std::string traditionalLanguageFile() {
    return R"({"exe":{"greet":")" + std::string(kTraditionalGreeting) +
           R"("},"main":{"title":"main-tw","extra":true}})";
}
inline std::string debugLanguageFile() {
    return R"({"exe":{"greet":")" + std::string(kDebugGreeting) + R"("}})";
}

inline ByteView bytesOf(const std::string& text) {
    return ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Writes "<folder>\app.arae" with the base and the Traditional file, and the folder
// "<folder>\app\" with all three (the unminified base only there, as debug mode reads it).
inline void writeLanguagePacks(const ScratchFolder& scratch, const std::wstring& folder) {
    const std::string base = baseLanguageFile();
    const std::string traditional = traditionalLanguageFile();
    const std::string debug = debugLanguageFile();
    PackWriter writer;
    writer.addFile(L"lang\\zh-CN.min.json", bytesOf(base), false);
    writer.addFile(L"lang\\zh-TW.min.json", bytesOf(traditional), false);
    scratch.writeFile(folder + L"\\app.arae", writer.build());
    scratch.writeFile(folder + L"\\app\\lang\\zh-CN.min.json", base);
    scratch.writeFile(folder + L"\\app\\lang\\zh-TW.min.json", traditional);
    scratch.writeFile(folder + L"\\app\\lang\\zh-CN.json", debug);
}

}  // namespace zorv::testing_support
