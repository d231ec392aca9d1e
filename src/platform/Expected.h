#pragma once

#include "platform/Error.h"

#include <utility>
#include <variant>

namespace pellwick {

/// Wraps the failure side of an `Expected`, so that a value and an error of the same type
/// cannot be confused.
template <class E>
struct Unexpected {
    // A constructor rather than an aggregate, so that `Unexpected(error)` deduces its type on
    // every compiler we build with.
    explicit Unexpected(E e)
        : error(std::move(e)) {}
    E error;
};
template <class E>
Unexpected(E) -> Unexpected<E>;

/// A value or the reason there is none. A small stand-in for the standard type of C++23.
template <class T, class E = Error>
class Expected {
public:
    Expected(T value)
        : state_(std::in_place_index<0>, std::move(value)) {}
    template <class G>
    Expected(Unexpected<G> failure)
        : state_(std::in_place_index<1>, std::move(failure.error)) {}

    bool hasValue() const { return state_.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const E& error() const { return std::get<1>(state_); }

    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    T valueOr(T fallback) const { return hasValue() ? value() : std::move(fallback); }

private:
    std::variant<T, E> state_;
};

} // namespace pellwick
