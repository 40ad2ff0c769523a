#include "Script/CarDestroyHandler.h"

#include <algorithm>

int CarDestroyHandler::Event::Subscribe(CarDestroyed handler) {
    handlers_.emplace_back(nextToken_, std::move(handler));
    return nextToken_++;
}

void CarDestroyHandler::Event::Unsubscribe(int token) {
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
}

void CarDestroyHandler::Event::Raise() const {
    // A handler may subscribe or unsubscribe; it sees the list as it was.
    auto handlers = handlers_;
    for (const auto& h : handlers)
        h.second();
}

void CarDestroyHandler::OnDestroy() {
    if (OnCarDestroyed.HasSubscribers())
        OnCarDestroyed.Raise();
}
