/*
 * Checks which image addresses a report may load and what happens to the others. The loader is
 * first called directly with a table of addresses, then through section documents, which either
 * show the image or keep the error. The fixture puts real files and links on disk, so a refused
 * link is one whose target exists.
 */
#include "reports/pdf/DoralinImageSource.h"
#include "reports/pdf/DoralinSectionDocument.h"

#include "core/files/FileManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

class ReportImages : public testing::Test {
protected:
    void SetUp() override {
        documents = FileManager::documentsDirectory();
        ASSERT_TRUE(QDir(documents).mkpath(QStringLiteral("pictures")));
        write(documents + "/pictures/Chart.png", "inside");
        ASSERT_TRUE(outside.isValid());
        write(outside.filePath(QStringLiteral("secret.png")), "outside");
        // Both links lie inside the documents folder but lead out of it, one to a file and one to
        // a folder. Their paths look like inner ones, so only resolving the link shows where they
        // end.
        ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("secret.png")), documents + "/leak.png"));
        ASSERT_TRUE(QFile::link(outside.path(), documents + "/away"));
    }
    // The temporary folder deletes itself, but the documents folder remains, and a link left there
    // would make QFile::link fail in the next SetUp. Removing "away" deletes the link, not the
    // folder behind it.
    void TearDown() override {
        QDir(documents + "/pictures").removeRecursively();
        QFile::remove(documents + "/leak.png");
        QFile::remove(documents + "/away");
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString documents;
    QTemporaryDir outside;
};

struct AddressCase {
    const char* address;
    QByteArray bytes; // empty when refused
};

TEST_F(ReportImages, loadsOnlyApplicationImagesAndFilesInsideTheDocumentsFolder) {
    // The expected bytes are read from the application's resources, where bundleimage addresses
    // are looked up.
    QFile logo(QStringLiteral(":/logo.png"));
    ASSERT_TRUE(logo.open(QIODevice::ReadOnly));
    const QByteArray logoBytes = logo.readAll();

    // The scheme matches in any letter case. Paths that climb out with "..", begin at the root or
    // pass through a link are refused, and so is the file scheme.
    const AddressCase cases[] = {
        {"bundleimage://logo.png", logoBytes},
        {"BundleImage://logo.png", logoBytes},
        {"bundleimage://missing.png", {}},
        {"bundleimage://../logo.png", {}},
        {"documentsimage://pictures/Chart.png", "inside"},
        {"DOCUMENTSIMAGE://pictures/Chart.png", "inside"},
        {"documentsimage://pictures/missing.png", {}},
        {"documentsimage://../secret.png", {}},
        {"documentsimage://pictures/../../secret.png", {}},
        {"documentsimage:///etc/hostname", {}},
        {"documentsimage://leak.png", {}},
        {"documentsimage://away/secret.png", {}},
        {"file:///etc/hostname", {}},
    };
    for (const AddressCase& c : cases) {
        QString error;
        const QByteArray bytes = DoralinImageSource::load(QString::fromLatin1(c.address), &error);
        // Bytes and error exclude each other: a loaded image leaves the error empty, and a refused
        // one gives a message and no bytes.
        if (!c.bytes.isEmpty()) {
            EXPECT_EQ(bytes, c.bytes) << c.address;
            EXPECT_TRUE(error.isEmpty()) << c.address;
        } else {
            EXPECT_TRUE(bytes.isEmpty()) << c.address;
            EXPECT_FALSE(error.isEmpty()) << c.address;
        }
    }
}

TEST_F(ReportImages, aSectionShowsItsImagesAndRecordsTheOneItCannotLoad) {
    DoralinSectionDocument shown(QStringLiteral("<img src=\"bundleimage://logo.png\">"), 500);
    EXPECT_TRUE(shown.error().isEmpty());
    EXPECT_GE(shown.height(), 4);

    // The constructor does not fail on a bad image; the section keeps the message for its caller
    // to ask for. The single quotes cover the other way of writing the attribute.
    DoralinSectionDocument refused(QStringLiteral("<p>x</p><img src='documentsimage://../secret.png'>"), 500);
    EXPECT_TRUE(refused.error().contains(QStringLiteral("outside")));

    // Files named any other way are not read at all.
    DoralinSectionDocument plain(QStringLiteral("<img src=\"/etc/hostname\">"), 500);
    // An address with neither scheme counts as no error, so the missing resource is what shows
    // that nothing was read.
    EXPECT_TRUE(plain.error().isEmpty());
    EXPECT_FALSE(
        plain.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("/etc/hostname"))).isValid());
}

} // namespace
