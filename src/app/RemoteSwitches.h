#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QString>

namespace pellwick {

/// The switches read from the content host at start.
struct RemoteSwitches {
    QString rating;

    /// Reads the switch file: a JSON object whose member "rating" is a string. The error says
    /// what is wrong.
    static Expected<RemoteSwitches, QString> decode(const QByteArray& data);
};

/// The preference the "rating" switch is kept under.
inline const QString rateMeKey = QStringLiteral("ns_rateme");

} // namespace pellwick
