/*
 * Builds the standard connection form and checks its layout and how the port travels between a
 * record and the form. The form is first fetched untouched into an empty map, then bound to a
 * record and fetched again. That order matters, because binding gives the Port row its number.
 */
#include "forms/detail/QuickDetailViewController.h"
#include "forms/elements/FmDecimalElement.h"
#include "forms/elements/FmEntryElement.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"

#include <gtest/gtest.h>

namespace {

// Gives one inner list for each section, so a comparison checks the grouping and order of the rows
// as well as their captions.
QList<QStringList> titlesBySection(const FmRootElementPtr& root) {
    QList<QStringList> titles;
    for (const FmSectionPtr& section : root->sections()) {
        QStringList rows;
        for (const FmElementPtr& element : section->elements())
            rows.append(element->caption());
        titles.append(rows);
    }
    return titles;
}

// The standard connection form: its rows, and a Port row that holds no number until a record gives it
// one, so an untouched new connection saves no port.
TEST(ConnectionFormTest, portStartsWithoutANumberAndTakesTheRecordsOne) {
    const FmRootElementPtr root =
        QuickDetailViewController::createServerFormWithTitle(QStringLiteral("MySQL"), QStringLiteral("Form"));
    EXPECT_EQ(root->title(), QStringLiteral("MySQL"));
    EXPECT_EQ(root->controllerName(), QStringLiteral("Form"));
    EXPECT_TRUE(root->grouped());
    EXPECT_EQ(titlesBySection(root),
              (QList<QStringList>{{"Name", "Server", "Port"}, {"User", "Password"}, {"Save"}}));
    EXPECT_EQ(root->sections().at(1)->title(), QStringLiteral("Login Info"));
    // The cast gives null if the third row is of another type, and the next line then stops the
    // test before the pointer is used.
    const auto port = std::dynamic_pointer_cast<FmDecimalElement>(root->sections().at(0)->elements().at(2));
    ASSERT_TRUE(port);
    EXPECT_FALSE(port->numberValue().isValid());
    EXPECT_TRUE(port->formattedNumber().isEmpty());
    const auto password = std::dynamic_pointer_cast<FmEntryElement>(root->sections().at(1)->elements().at(1));
    ASSERT_TRUE(password);
    EXPECT_TRUE(password->secureTextEntry);

    QVariant untouched = QVariantMap();
    root->fetchValueUsingBindingsIntoObject(untouched);
    // Looks for the key itself, since value() would return an invalid variant both for a missing
    // entry and for an empty one.
    EXPECT_FALSE(untouched.toMap().contains(QStringLiteral("port")));

    root->bindToObject(QVariantMap{{"name", "Sales"}, {"port", 3306}});
    // The record holds a plain int, but the row hands its number back as a 64-bit integer.
    EXPECT_EQ(port->numberValue(), QVariant(qint64(3306)));
    QVariant bound = QVariantMap();
    root->fetchValueUsingBindingsIntoObject(bound);
    EXPECT_EQ(bound.toMap().value(QStringLiteral("port")), QVariant(qint64(3306)));
}

} // namespace
