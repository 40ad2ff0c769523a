// Built as the HTTP module, apart from the engine library; see internal/HttpGet.h.

#include "platform/services/RemoteConfig.h"
#include "platform/services/internal/HttpGet.h"

#include <httplib.h>

#include <thread>

namespace engine {

namespace {

// Brings the exchange to an end once the deadline has passed or the fetch is cancelled. The
// library's time-outs are per read, so a source that trickles would hold the fetch for ever.
class Watchdog {
public:
    Watchdog(httplib::Client& client, std::chrono::steady_clock::time_point deadline,
             FetchControl& control)
        : control_(control), thread_([this, &client, deadline] { Run(client, deadline); }) {}
    ~Watchdog() { (void)Finish(); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Once the exchange has ended: whether the watchdog had to end it.
    [[nodiscard]] bool Finish() {
        if (thread_.joinable()) {
            {
                std::lock_guard lock(control_.mutex);
                finished_ = true;
            }
            control_.wake.notify_all();
            thread_.join();
        }
        return fired_;
    }

private:
    void Run(httplib::Client& client, std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(control_.mutex);
        control_.wake.wait_until(lock, deadline,
                                 [this] { return finished_ || control_.cancelled; });
        // A stop that lands before the library has its socket does nothing: repeat it.
        while (!finished_) {
            fired_ = true;
            lock.unlock();
            client.stop();
            lock.lock();
            control_.wake.wait_for(lock, std::chrono::milliseconds(5),
                                   [this] { return finished_; });
        }
    }

    FetchControl& control_;
    bool finished_ = false; // guarded by control_.mutex
    bool fired_ = false;    // written by the watchdog's thread until Finish joins it
    std::thread thread_;
};

} // namespace

} // namespace engine

extern "C" void EngineHttpGet(const engine::HttpGetRequest& request, engine::FetchControl& control,
                              engine::HttpGetAnswer& answer) {
    httplib::Client client(request.host, request.port);
    client.set_connection_timeout(request.timeout);
    client.set_read_timeout(request.timeout);
    client.set_write_timeout(request.timeout);
    engine::Watchdog watchdog(client, request.deadline, control);
    const auto result = client.Get(request.path, [&](const char* data, std::size_t length) {
        answer.tooLarge = answer.body.size() + length > request.maxBytes;
        if (answer.tooLarge)
            return false;
        answer.body.append(data, length);
        return true;
    });
    answer.late = watchdog.Finish();
    answer.answered = static_cast<bool>(result);
    answer.readFailed = !result && result.error() == httplib::Error::Read;
    if (result)
        answer.status = result->status;
    else
        answer.error = httplib::to_string(result.error());
}
