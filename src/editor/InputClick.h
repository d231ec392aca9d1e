#pragma once

namespace pellwick {

/// The keyboard's short click, played through the machine's audio output. Where there is none
/// (servers, headless test runs) it is silently nothing.
class InputClick {
public:
    static void play();
    /// Whether clicks are heard on this machine (decided on the first call).
    static bool isAudible();
};

} // namespace pellwick
