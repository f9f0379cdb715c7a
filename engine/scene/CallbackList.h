#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/scene/Delegate.h"

namespace engine {

template <typename Signature>
class CallbackList;

// A multicast event. Callbacks run in the order added. Changing the list swaps in a new list instead of
// editing the old one, so an invocation in progress keeps calling the list it started with, and invoking
// allocates nothing.
template <typename R, typename... Args>
class CallbackList<R(Args...)> {
public:
    using Callback = Delegate<R(Args...)>;

    void Add(const Callback& callback) {
        if (!callback) return;
        auto next = list ? std::make_shared<std::vector<Callback>>(*list) : std::make_shared<std::vector<Callback>>();
        next->push_back(callback);
        list = std::move(next);
    }

    template <auto Method, typename T>
    void Add(T* receiver) {
        Add(Callback::template Bind<Method>(receiver));
    }

    // Removes the last occurrence, as a multicast delegate's subtraction does.
    void Remove(const Callback& callback) {
        if (!list || !callback) return;
        const auto found = std::find(list->rbegin(), list->rend(), callback);
        if (found == list->rend()) return;
        auto next = std::make_shared<std::vector<Callback>>(*list);
        next->erase(next->begin() + (std::distance(found, list->rend()) - 1));
        list = std::move(next);
    }

    template <auto Method, typename T>
    void Remove(T* receiver) {
        Remove(Callback::template Bind<Method>(receiver));
    }

    void Clear() { list.reset(); }
    bool Empty() const { return !list || list->empty(); }
    std::size_t Count() const { return list ? list->size() : 0; }

    // Calls every callback; for a result type, the last callback's result decides (a value-initialized
    // result when the list is empty).
    R Invoke(Args... args) const {
        const std::shared_ptr<const std::vector<Callback>> snapshot = list;
        if constexpr (std::is_void_v<R>) {
            if (!snapshot) return;
            for (const Callback& callback : *snapshot) callback(args...);
        } else {
            R result{};
            if (!snapshot) return result;
            for (const Callback& callback : *snapshot) result = callback(args...);
            return result;
        }
    }

private:
    std::shared_ptr<const std::vector<Callback>> list;
};

}  // namespace engine
