/*
 * Checks that the images the shell asks for by name can be found. Toolbar buttons are taken from
 * the toolbar's own table, while the other names are listed here in two groups, because the two
 * are looked up differently: plain images under their own name, masters under the name with
 * "Black" added. The last test looks at the licence text that goes with the icons.
 */
#include "shell/theme/ThemedImage.h"
#include "shell/toolbar/ToolBar.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Icons tinted whole: toolbar, pager and add-edit-delete menus, tab strip, web view, bars and picker.
const char* const plainImages[] = {"last", "first", "prev", "next", "sort", "filter", "add", "edit", "delete",
                                   "columnselect", "addtab", "closetab", "back", "forward", "bg_navbar",
                                   "bg_navbar_button", "wheelBackground", "stretchableGlass", "shadowOverlay",
                                   // Background patterns.
                                   "TinyGrid", "WhiteCarbonFiber", "DiamondUpholstery", "FabricPlaid",
                                   "Noisy", "SubtleStripes", "TexturedPaper", "WhiteBrickWall"};

// Icons recoloured in the accent colour from their black masters: rows, tiles, forms and modules.
const char* const masterImages[] = {"unknown",      "metrodisclosure", "metrodisclosuresmall",
                                    "editm",        "deletem",         "newitem",
                                    "bridge",       "filtermetro",     "sortmetro",
                                    "database",     "mysql",           "sqlserver",
                                    "oracle",       "postgresql",      "db2",
                                    "access",       "windows",         "tfs",
                                    "windowvs",     "explorer",        "addfolder",
                                    "buildvs",      "newproject",      "startmb",
                                    "unittests",    "unittest",        "labels",
                                    "workitems",    "adbuiltin",       "savecsv",
                                    "savepdf",      "savexls",         "mailcsv",
                                    "mailpdf",      "mailxls",         "opensolution",
                                    "newsolution",  "closesolution",   "exit",
                                    "errorvs",      "unittestvs",      "reflectorvs",
                                    "addreference", "rebuildvs",       "clean",
                                    "buildconfig"};

TEST(IconTest, everyToolbarButtonHasItsImage) {
    // Walks the toolbar's own definitions, so a button added there is covered without a change
    // here.
    for (const ToolBar::ButtonDefinition& button : ToolBar::buttonDefinitions()) {
        const QImage image = ThemedImage::imageNamed(QString::fromLatin1(button.image));
        // The checks go on after a failure and print the image name, so one run reports all the
        // missing icons.
        EXPECT_FALSE(image.isNull()) << button.image;
        // This size is the pixel size divided by the device pixel ratio: 48 x 48 pixels at ratio 2
        // pass as 24 x 24.
        EXPECT_EQ(image.deviceIndependentSize(), QSizeF(24, 24)) << button.image;
    }
}

TEST(IconTest, everyPlainImageAndMasterIsInTheBundle) {
    for (const char* name : plainImages)
        EXPECT_TRUE(ThemedImage::hasImageNamed(QString::fromLatin1(name))) << name;
    for (const char* name : masterImages) {
        // "database", for example, must exist as "databaseBlack" and must not exist as "database".
        EXPECT_TRUE(ThemedImage::hasImageNamed(QString::fromLatin1(name) + "Black")) << name;
        // Masters only: a plain image would stop the recolouring.
        EXPECT_FALSE(ThemedImage::hasImageNamed(QString::fromLatin1(name))) << name;
    }
    EXPECT_TRUE(ThemedImage::hasImageNamed(QStringLiteral("unknownBlack")));
}

TEST(IconTest, theIconSetsLicenceIsBundledBesideTheIcons) {
    // The macro has to be a string literal set by the build, as it is joined to the path at
    // compile time. The file is read from the source tree, which must be there when the test runs.
    QFile licence(QStringLiteral(PELLORIN_SOURCE_DIR "/resources/icons/LICENSE-tabler-icons.txt"));
    // Stops here if the file can't be opened, since reading it would then give nothing and blur
    // the cause.
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
    // Looks for the licence's title only; the rest of the text is not compared.
    EXPECT_TRUE(licence.readAll().contains("MIT License"));
}

} // namespace
