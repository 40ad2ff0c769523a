// The advert switch record from remote configuration text: the input read as the record itself
// and as a remote configuration object whose "FarmingData" string carries it. A record read
// must write out as text that reads back to the same record.

#include "FuzzWorld.h"
#include "GameConfigData.h"
#include "platform/services/JsonText.h"

#include <cstdlib>

namespace {

void ReadRecord(const std::string& text) {
    GameConfigData record;
    std::string error;
    if (!GameConfigData::FromJson(text, record, &error))
        return;
    GameConfigData again;
    if (!GameConfigData::FromJson(record.ToJson(), again) || !(again == record))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::Text(data, size);
    ReadRecord(text);
    std::string error;
    auto config = engine::ParseJsonText(text, error);
    if (config && config->is_object()) {
        auto farming = config->find("FarmingData");
        if (farming != config->end() && farming->is_string())
            ReadRecord(farming->get<std::string>());
    }
    return 0;
}
