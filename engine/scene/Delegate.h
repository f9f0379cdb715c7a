#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature>
class Delegate;

// A callable that remembers who it calls, so the same receiver and handler can be named again to remove it.
// Member and free-function delegates allocate nothing; a lambda delegate owns its closure.
template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    template <auto Method, typename T>
    static Delegate Bind(T* receiver) {
        Delegate d;
        d.receiver = receiver;
        d.invoker = [](const Delegate& self, Args... args) -> R {
            return (static_cast<T*>(const_cast<void*>(self.receiver))->*Method)(std::forward<Args>(args)...);
        };
        return d;
    }

    template <auto Function>
    static Delegate Bind() {
        Delegate d;
        d.invoker = [](const Delegate&, Args... args) -> R { return Function(std::forward<Args>(args)...); };
        return d;
    }

    // Identity is the receiver together with the lambda's type: the same lambda expression bound to the same
    // receiver again compares equal.
    template <typename F>
    static Delegate Lambda(const void* receiver, F&& function) {
        using Functor = std::decay_t<F>;
        Delegate d;
        d.receiver = receiver;
        d.functor = std::make_shared<Functor>(std::forward<F>(function));
        d.invoker = [](const Delegate& self, Args... args) -> R {
            return (*static_cast<Functor*>(self.functor.get()))(std::forward<Args>(args)...);
        };
        return d;
    }

    explicit operator bool() const { return invoker != nullptr; }
    R operator()(Args... args) const { return invoker(*this, std::forward<Args>(args)...); }
    const void* Receiver() const { return receiver; }

    bool operator==(const Delegate& other) const { return receiver == other.receiver && invoker == other.invoker; }

private:
    using Invoker = R (*)(const Delegate&, Args...);

    const void* receiver = nullptr;
    Invoker invoker = nullptr;
    std::shared_ptr<void> functor;
};

}  // namespace engine
