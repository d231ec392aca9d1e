#pragma once

#include <functional>
#include <memory>
#include <typeinfo>

namespace pellwick {

class View;

/// A waiting animation shown while a picture is recognised.
class RecognitionAnimator {
public:
    virtual ~RecognitionAnimator() = default;
    /// The view the capture screen adds to its overlay and centres.
    virtual View* view() const = 0;
    /// Starts the animation, or lets it continue.
    virtual void begin() = 0;
    /// Stops it and returns to rest.
    virtual void end() = 0;
};

/// A conforming type, named by the capture settings: it makes one animator when asked.
struct RecognitionAnimatorType {
    const std::type_info* type = nullptr;
    std::function<std::unique_ptr<RecognitionAnimator>()> make;
    friend bool operator==(const RecognitionAnimatorType& a, const RecognitionAnimatorType& b) {
        return a.type && b.type && *a.type == *b.type;
    }
};

template <class T>
RecognitionAnimatorType recognitionAnimatorType() {
    return {&typeid(T), [] { return std::make_unique<T>(); }};
}

} // namespace pellwick
