#include "platform/services/internal/HttpGet.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace engine {

namespace {

struct Loaded {
    HttpGetFunction get = nullptr;
    std::string error;
};

// Beside the running executable, where the build puts it.
Loaded Load() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {nullptr, "the running program's folder is unknown: " + ec.message()};
    const auto path = self.parent_path() / kHttpModuleFile;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return {nullptr, std::string("the HTTP module cannot be loaded: ") + dlerror()};
    auto* get = reinterpret_cast<HttpGetFunction>(dlsym(module, kHttpGetSymbol));
    if (!get)
        return {nullptr, path.string() + " has no " + kHttpGetSymbol};
    return {get, ""};
}

} // namespace

HttpGetFunction LoadHttpGet(std::string& error) {
    // Once per process; the module stays loaded to the end.
    static const Loaded loaded = Load();
    error = loaded.error;
    return loaded.get;
}

} // namespace engine
