#include "GenericFormFixture.h"
#include "core/files/FileInfo.h"
#include "forms/detail/DirectoryDetailViewController.h"

namespace {

using DirectoryFormTest = GenericFormFixture;

// The typed name goes into the entry, which goes with the form to the screen's data controller; the
// form stays open until the data controller answers with afterSave, then closes.
TEST_F(DirectoryFormTest, createsThroughTheCallerAndClosesOnlyWhenItAnswers) {
    for (const Idiom& idiom : kIdioms) {
        SCOPED_TRACE(idiom.name);
        openWindow(idiom.size, idiom.idiom);
        data->answer = false;
        auto folder = std::make_shared<FileInfo>();
        auto* form = openForm<DirectoryDetailViewController>(QVariant::fromValue(folder), 1);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->title(), QStringLiteral("Create Folder"));
        if (!isPhone()) {
            EXPECT_EQ(host->popupController->contentSize(), QSizeF(400, 200));
        }
        typeInto(form, 0, 0, QStringLiteral("Reports"));
        const QPointer<DirectoryDetailViewController> guard(form);
        tapSave(form);
        ASSERT_EQ(data->savedRows.size(), 1);
        EXPECT_EQ(data->savedRows.first().value<FileInfoPtr>(), folder);
        EXPECT_EQ(folder->name, QStringLiteral("Reports"));
        EXPECT_TRUE(stillShown(form));

        data->answer = true;
        tapSave(form);
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
        EXPECT_EQ(data->savedRows.size(), 2);
        EXPECT_EQ(navigation()->topViewController(), host);
    }
}

// Given a title, the form shows it and the entry's current name; the data controller gets what the
// field held: an emptied field the empty name, a field that never held text no name at all.
TEST_F(DirectoryFormTest, renameShowsTheCurrentNameAndHandsOnWhatTheFieldHeld) {
    struct Case {
        const char* what;
        QString current;
        std::optional<QString> typed;
        QString expected;
    };
    const Case cases[] = {
        {"renamed", QStringLiteral("old.txt"), QStringLiteral("new.txt"), QStringLiteral("new.txt")},
        {"emptied", QStringLiteral("old.txt"), QString(), QStringLiteral("")},
        {"never typed", QString(), std::nullopt, QString()},
    };
    openWindow(kPad, Device::Idiom::Pad);
    data->answer = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data->savedRows.clear();
        auto item = std::make_shared<FileInfo>();
        item->name = c.current;
        auto* form = openForm<DirectoryDetailViewController>(QVariant::fromValue(item), 2,
                                                             QStringLiteral("Rename Item"));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->title(), QStringLiteral("Rename Item"));
        EXPECT_EQ(shown(form, 0), c.current);
        if (c.typed)
            typeInto(form, 0, 0, *c.typed);
        tapSave(form);
        ASSERT_EQ(data->savedRows.size(), 1);
        EXPECT_EQ(item->name, c.expected);
        EXPECT_EQ(item->name.isNull(), c.expected.isNull());
        host->dismissPopup();
        QTRY_VERIFY(!host->popupController);
    }
}

// Opened without an entry, the typed name still reaches the data controller, in a new entry.
TEST_F(DirectoryFormTest, withoutAnEntryTheNameComesInANewOne) {
    openWindow(kPhone, Device::Idiom::Phone);
    data->answer = false;
    auto* form = openForm<DirectoryDetailViewController>(QVariant(), 1);
    ASSERT_NE(form, nullptr);
    typeInto(form, 0, 0, QStringLiteral("Drafts"));
    tapSave(form);
    ASSERT_EQ(data->savedRows.size(), 1);
    const FileInfoPtr made = data->savedRows.first().value<FileInfoPtr>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name, QStringLiteral("Drafts"));
}

} // namespace
