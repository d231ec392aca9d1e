#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace pellwick::standin {

/// Works out the answer service's answer to a problem that has no canned answer: a sum to
/// evaluate, or an equation of degree one or two in one letter, as the service's input syntax
/// carries it ("solve 2x Plus 3=7", spaces as "+"). The answer has the service's shape: an input
/// pod and a result pod with the results and the intermediate steps. None for anything else.
std::optional<nlohmann::json> workedAnswer(const QString& input);

} // namespace pellwick::standin
