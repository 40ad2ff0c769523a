#include "platform/services/internal/HttpGet.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

namespace engine::http {

namespace {

struct Loaded {
    const Api* api = nullptr;
    std::string error;
};

Loaded Load() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {nullptr, "the executable's folder is unknown (" + ec.message() + ")"};
    const auto path = exe.parent_path() / kModuleFile;
    // Kept loaded for the rest of the process: clients may be open until exit.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return {nullptr, "its HTTP module cannot be loaded (" + std::string(dlerror()) + ")"};
    using ApiFunction = const Api* (*)();
    auto* function = reinterpret_cast<ApiFunction>(dlsym(module, kApiSymbol));
    if (!function)
        return {nullptr, "its HTTP module " + path.string() + " has no " + kApiSymbol};
    return {function(), ""};
}

} // namespace

const Api* Module(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    error = loaded.error;
    return loaded.api;
}

} // namespace engine::http
