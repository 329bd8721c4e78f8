/*
 * Pins down the starting state of the plain records that describe screens and grid tiles, and the
 * pass-through behaviour of nextSegueFrom. Other code tells an unset text from a set one, so the
 * checks ask for null texts, cleared flags and empty collections right after construction. The
 * printer header comes first so that failed comparisons show readable texts.
 */
#include "framework/QStringPrinter.h"
#include "framework/screens/BridgeScreenData.h"
#include "framework/screens/GMGridData.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenDataTest, nextSegueFromReturnsItsArgumentUnchanged) {
    // "Menu" and "Menus1" are transitions the screen definitions use; the other two show that no
    // value is treated specially.
    for (const QString& segue : {QString("Menu"), QString("Menus1"), QString("anything else"), QString("")}) {
        SCOPED_TRACE(qPrintable(segue));
        EXPECT_EQ(ScreenData::nextSegueFrom(segue), segue);
    }
    // QString's == treats null and empty as equal, so isNull() is needed to show that null stays
    // null.
    EXPECT_TRUE(ScreenData::nextSegueFrom(QString()).isNull());
}

TEST(ScreenDataTest, newRecordHasNothingSetAndNoFlagOn) {
    const BridgeScreenData screen;
    // Walks the members by pointer, so a new text member has to be added here by hand to be
    // covered.
    for (const QString* text : {&screen.application,
                                &screen.screen,
                                &screen.title,
                                &screen.childscreen,
                                &screen.toSegue,
                                &screen.dataController,
                                &screen.rowView,
                                &screen.alternateRowView,
                                &screen.dataBuilder,
                                &screen.id,
                                &screen.image,
                                &screen.detailViewController,
                                &screen.currentSegue,
                                &screen.brigeType,
                                &screen.bridgeMethod,
                                &screen.determinBridgeParameters,
                                &screen.titleField,
                                &screen.bridgeEntity,
                                &screen.determineChildScreen,
                                &screen.toolbarMethod,
                                &screen.selectMethod})
        EXPECT_TRUE(text->isNull());
    EXPECT_FALSE(screen.contentismenu);
    EXPECT_FALSE(screen.disclosure);
    EXPECT_FALSE(screen.searchbarBookmark);
    EXPECT_TRUE(screen.childScreens.isEmpty());
    EXPECT_TRUE(screen.keyFields.isEmpty());
    EXPECT_EQ(screen.bridgeParameters.count(), 0);
    // Covers each button number below ButtonCount, for both the lower and the top bar.
    for (quint32 bit = 0; bit < BitManager::ButtonCount; ++bit) {
        EXPECT_FALSE(screen.buttonBits.getBit(bit));
        EXPECT_FALSE(screen.topButtonBits.getBit(bit));
    }
}

TEST(GMGridDataTest, eachConstructorLeavesTheOtherFieldsAbsent) {
    // The text constructor leaves Data an invalid QVariant, which differs from one holding a null
    // pointer.
    const GMGridData tile("Tables", "table");
    EXPECT_EQ(tile.Menu, "Tables");
    EXPECT_EQ(tile.Image, "table");
    EXPECT_FALSE(tile.Data.isValid());

    auto screen = std::make_shared<ScreenData>();
    screen->id = "SCREEN_MYSQL_SERVER";
    GMGridData item{QVariant::fromValue(screen)};
    EXPECT_TRUE(item.Menu.isNull());
    EXPECT_TRUE(item.Image.isNull());
    // Compares pointers: the QVariant carries the shared record itself and not a copy.
    EXPECT_EQ(item.Data.value<ScreenDataPtr>(), screen);

    item.Menu = "MySql";
    item.Image = "mysql";
    EXPECT_EQ(item.Menu, "MySql");
    EXPECT_EQ(item.Image, "mysql");
    // Setting the texts afterwards leaves the record in Data untouched.
    EXPECT_EQ(item.Data.value<ScreenDataPtr>()->id, "SCREEN_MYSQL_SERVER");
}

} // namespace
