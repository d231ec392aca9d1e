// Serves every registered stand-in service on 127.0.0.1 until stopped.
//
//   pellwick-standin [--SERVICE-port N]... [--any-port]
//
// Prints one line per service, "NAME http://127.0.0.1:PORT", then one "VAR=VALUE" line per
// setting that points the program at it, and "ready" once all are listening.
#include "StandinServer.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <vector>

using namespace pellwick::standin;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const bool anyPort = arguments.contains(QStringLiteral("--any-port"));

    std::vector<std::unique_ptr<Server>> servers;
    QStringList lines;
    for (const Service& service : services()) {
        quint16 port = anyPort ? 0 : service.defaultPort;
        const qsizetype flag = arguments.indexOf(QStringLiteral("--%1-port").arg(service.name));
        if (flag >= 0) {
            bool ok = false;
            port = arguments.value(flag + 1).toUShort(&ok);
            if (!ok) {
                std::fprintf(stderr, "pellwick-standin: --%s-port needs a port number\n",
                             qPrintable(service.name));
                return 2;
            }
        }
        auto server = std::make_unique<Server>();
        service.install(*server);
        if (!server->listen(port)) {
            std::fprintf(stderr, "pellwick-standin: cannot listen on 127.0.0.1:%u for %s\n", port,
                         qPrintable(service.name));
            return 1;
        }
        lines << QStringLiteral("%1 %2").arg(service.name, server->baseUrl());
        if (service.environment)
            for (const auto& [variable, value] : service.environment(server->baseUrl()))
                lines << QStringLiteral("%1=%2").arg(variable, value);
        servers.push_back(std::move(server));
    }
    lines << QStringLiteral("ready");
    std::printf("%s\n", qPrintable(lines.join(QLatin1Char('\n'))));
    std::fflush(stdout);
    return app.exec();
}
