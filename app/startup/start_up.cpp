#include "app/startup/start_up.h"

#include "app/config/fixed_texts.h"
#include "app/config/instance_message.h"
#include "app/startup/instance_guard.h"
#include "app/startup/pack_key.h"
#include "app/startup/user_language.h"
#include "foundation/system/c_boundary.h"
#include "foundation/system/folders.h"
#include "foundation/system/release_globals.h"
#include "foundation/system/whole_file.h"

namespace zorv {
namespace {

constexpr std::wstring_view kIconExportCommand = L"createCacheIcon";
constexpr std::uint32_t kGdiplusVersion = 1;

// Step 1 to 4: what the state knows before anything is checked or started.
void fillAppState(AppState& state, const SystemCalls& calls) {
    state.version = std::string(kLauncherVersion);
    state.productName = std::string(kProductName);
    state.isAdmin = calls.isUserAnAdmin() ? 1 : 0;

    // The folder is cut from the path in UTF-16, where a "\" is never part of a
    // double-byte character.
    const std::wstring program = calls.programFile();
    state.appDir = wideToText(std::wstring_view(program).substr(0, program.find_last_of(L'\\') + 1));
    state.backupDir = state.appDir + "bak\\";
    state.webDataDir = wideToText(calls.temporaryFolder()) + "\\miniblink\\";
    state.dataFilePath = state.appDir + "JDB.json";
    state.helpFilePath = state.appDir + "Help.json";

    state.userDefaultLanguage = userDefaultLanguage(calls.userDefaultLanguageId());

    const InstanceIdentity identity = instanceIdentity(state.appDir);
    state.instanceKey = identity.key;
    state.instanceId = identity.id;
}

void loadMemoryCache(LauncherGlobals& globals) {
    HashTable& cache = *globals.memoryCache;
    cache.create(ValueTypeCode::Text, ValueTypeCode::ByteArray);
    // A missing or damaged image leaves the new table empty.
    cache.loadImageFile(textToWide(globals.appState->appDir + "cache\\MemoryCache.dat"));
}

}  // namespace

std::optional<int> runIconExportMode(const SystemCalls& calls, StartupSteps& steps) {
    const std::vector<std::wstring> arguments = calls.commandLineArguments();
    if (arguments.size() != 3 || arguments[0] != kIconExportCommand) return std::nullopt;
    calls.startGdiplus(kGdiplusVersion);
    // No icon is an empty file (the resource server takes no content as no icon); a
    // file that could not be written is not reported as written.
    const Bytes png = steps.iconSpecToPng(wideToText(arguments[1]));
    return writeWholeFile(arguments[2], png) ? 0 : kExitIconNotWritten;
}

int startApplication(LauncherGlobals& globals, StartupSteps& steps) {
    const SystemCalls& calls = globals.calls;
    AppState& state = *globals.appState;
    fillAppState(state, calls);

    if (const std::optional<int> exported = runIconExportMode(calls, steps)) return *exported;

    globals.systemHelper->enableDpiAwareness();
    state.dpi = globals.systemHelper->screenDpi();

    // A second start tells the first to show its panel and ends, having started and
    // written nothing.
    InstanceEvent instance = acquireInstanceEvent(state.instanceKey);
    if (instance.anotherInstanceRuns) {
        sendInstanceMessage(state.productName, state.instanceId, kShowPanelCommand, state.mainWindowHandle);
        return 0;
    }
    globals.instanceEvent = std::move(instance.event);

    globals.gdiplusToken = calls.startGdiplus(kGdiplusVersion);
    ensureFolder(state.webDataDir);

    const SettingsFile& settingsFile = *globals.settingsFile;
    globals.settings->MemoryCache = flagValue(settingsFile.readSetting("MemoryCache", "0"));
    globals.itemHotKeys->load();
    globals.launchJobs->load();
    if (globals.settings->MemoryCache != 0) loadMemoryCache(globals);

    const bool debug = flagValue(settingsFile.readSetting("debug", "0")) != 0;
    if (!globals.resourcePack->open(state.appDir + "app.arae", launcherPackKey(), debug)) {
        calls.messageBox(nullptr, textToWide(kPackFailText), std::wstring(), MB_OK);
        return 0;
    }

    // The special icons are made when the page first asks for one, not here.
    state.specialIcons.setMaker(
        [&steps](const std::string& specification) { return steps.iconSpecToPng(specification); });
    steps.initKit(globals);
    return steps.runPanel(globals);
}

WebEngineStart launcherEngineStart() { return {.useSettings = true}; }

void programExit(LauncherGlobals& globals) {
    if (globals.runningWork.exists()) globals.runningWork->stopAll();
    globals.destroyGlobals();
    // Last: the foundation's own buffers, once nothing that could use them is left.
    releaseGlobals();
}

int programEntry(const SystemCalls& calls, StartupSteps& steps) noexcept {
    return guardedCall(
        [&] {
            LauncherGlobals globals(calls, steps.applySteps());
            const int code = startApplication(globals, steps);
            programExit(globals);
            return code;
        },
        [] { return kExitUnexpected; });
}

}  // namespace zorv
