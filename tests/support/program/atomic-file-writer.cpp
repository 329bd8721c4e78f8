// Writes one file the way the app saves files, for tests that must run it where the test program itself
// cannot go (a mount namespace of its own, with a small disk):
//   atomic-file-writer <path> <size in bytes> <fill character>
// Prints "saved", or the failure's description and exits with 1.
#include "platform/AtomicFile.h"

#include <QByteArray>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4 || argv[3][0] == '\0') {
        std::fprintf(stderr, "usage: atomic-file-writer <path> <size> <fill character>\n");
        return 2;
    }
    bool isNumber = false;
    const qsizetype size = QByteArray(argv[2]).toLongLong(&isNumber);
    if (!isNumber || size < 0) {
        std::fprintf(stderr, "atomic-file-writer: not a size: %s\n", argv[2]);
        return 2;
    }
    const ErrorInfo error = AtomicFile::write(QString::fromLocal8Bit(argv[1]), QByteArray(size, argv[3][0]));
    if (!error.isNull()) {
        std::printf("%s\n", error.description.toUtf8().constData());
        return 1;
    }
    std::printf("saved\n");
    return 0;
}
