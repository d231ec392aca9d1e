#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace pellwick {

// The answer service's "queryresult" object as model values. Every field is read from the JSON
// member of the same name and keeps its default when the member is missing or of another kind:
// a string field takes only a string, a Boolean only true or false, an integer only a number
// with an integral value that fits 64 bits, a double any number. A count member (numpods,
// numsubpods) decides how many elements of its array are read, never more than it holds.
// `parse` never fails; given anything but an object it leaves every field at its default.

struct AnswerImage {
    QString src;
    QString alt;
    QString title;
    qint64 width = 0;
    qint64 height = 0;
    QString type;
    QString themes;
    bool colorinvertable = false;

    void parse(const nlohmann::json& object);
    bool operator==(const AnswerImage&) const = default;
};

struct AnswerSubPod {
    QString title;
    AnswerImage img; // all defaults when the subpod has no "img" object
    QString plaintext;

    void parse(const nlohmann::json& object);
    bool operator==(const AnswerSubPod&) const = default;
};

struct AnswerState {
    QString name;
    QString input;
    bool stepbystep = false;

    void parse(const nlohmann::json& object);
    bool operator==(const AnswerState&) const = default;
};

struct AnswerExpressionType {
    QString name;

    bool operator==(const AnswerExpressionType&) const = default;
};

struct AnswerPod {
    QString title;
    QString scanner;
    QString id;
    qint64 position = 0;
    bool error = false;
    qint64 numsubpods = 0;
    std::vector<AnswerSubPod> subpods;
    std::vector<AnswerState> states;
    std::vector<AnswerExpressionType> expressiontypes;
    bool primary = false;

    void parse(const nlohmann::json& object);
    bool operator==(const AnswerPod&) const = default;
};

struct AnswerModel {
    bool success = false;
    bool error = false;
    qint64 numpods = 0;
    QString datatypes;
    QString timedout;
    QString timedoutpods;
    double timing = 0.0;
    double parsetiming = 0.0;
    bool parsetimedout = false;
    QString recalculate;
    QString id;
    QString host;
    QString server;
    QString related;
    QString version;
    std::vector<AnswerPod> pods;

    void parse(const nlohmann::json& object);
    bool operator==(const AnswerModel&) const = default;
};

} // namespace pellwick
