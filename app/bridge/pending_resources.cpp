// Stand-ins of the resource server until it is built: every request is left to the engine.
#include "app/bridge/resource_server.h"

namespace zorv {

bool ZORV_ROUTINE_CALL serveRequest(engine::View, void*, const char*, engine::NetJob) { return false; }
bool ensureIconCache(LauncherGlobals&, const std::string&, const std::string&) { return false; }
bool extractIconToPng(LauncherGlobals&, const std::string&, const std::string&) { return false; }
void saveMemoryCache(LauncherGlobals&) {}
Bytes readFileBytes(const std::string&) { return {}; }

}  // namespace zorv
