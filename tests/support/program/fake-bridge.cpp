/*
 * Turns a folder and an optional port from the command line into a running bridge. Fixtures load
 * before the port opens, so no request can arrive ahead of its answers, and the event loop then
 * serves until the process ends. Once listening, stdout gets the port number alone, while errors
 * and the request log go to stderr.
 */
#include "support/FakeBridge.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Serves a fixture folder on a loopback port so the app can be tried against it end to end.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fake-bridge"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Answers bridge calls from fixture JSON files."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("fixtures"),
                                 QStringLiteral("Folder of *.json fixture files."));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (default: chosen by the system)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    parser.addOption(portOption);
    // Exits the process itself on --help or an unknown option.
    parser.process(app);

    QTextStream err(stderr);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        err << "Give exactly one fixture folder.\n";
        return 2;
    }
    bool portOk = false;
    // A failed parse also yields 0, the valid default, so only portOk tells "abc" from "0".
    const uint port = parser.value(portOption).toUInt(&portOk);
    // Without the upper bound, the cast to quint16 below would wrap 65536 to 0 and ask for a
    // system-chosen port.
    if (!portOk || port > 65535) {
        err << "The port must be a number from 0 to 65535.\n";
        return 2;
    }

    FakeBridge bridge;
    QString error;
    if (!bridge.loadFixtures(positional.first(), &error)) {
        err << "Could not load the fixtures: " << error << '\n';
        return 1;
    }
    if (!bridge.start(static_cast<quint16>(port))) {
        err << "Could not listen on port " << port << ".\n";
        return 1;
    }
    // The lambda holds err by reference, which works because err is declared before bridge and so
    // outlives it. Absent or non-string fields log as empty text.
    QObject::connect(&bridge, &FakeBridge::requestReceived, &bridge,
                     [&err](const QString& path, const QJsonObject& body) {
                         err << path << ' ' << body.value(QLatin1String("Type")).toString() << '.'
                             << body.value(QLatin1String("Method")).toString() << Qt::endl;
                     });
    // Read back from the bridge because port 0 is resolved only by listening.
    QTextStream(stdout) << bridge.port() << Qt::endl;
    err << "Listening on " << bridge.url().toString() << Qt::endl;
    return app.exec();
}
