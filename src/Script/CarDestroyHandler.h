#pragma once

#include "platform/core/GameObject.h"

#include <functional>
#include <vector>

// Sits on each car a spawner makes and tells the spawner when the car is destroyed.
class CarDestroyHandler : public engine::Component {
public:
    using CarDestroyed = std::function<void()>;

    // The event: subscribers in subscription order, each under the token Subscribe returned.
    class Event {
    public:
        [[nodiscard]] int Subscribe(CarDestroyed handler);
        void Unsubscribe(int token);
        [[nodiscard]] bool HasSubscribers() const { return !handlers_.empty(); }
        void Raise() const;

    private:
        std::vector<std::pair<int, CarDestroyed>> handlers_;
        int nextToken_ = 1;
    };

    Event OnCarDestroyed;

    void OnDestroy() override;
};
