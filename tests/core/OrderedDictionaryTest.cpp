/*
 * Checks a dictionary that keeps its keys in a definite order through setting, inserting,
 * removing, copying and describing. Most tests start from filledCAB, whose keys C, A, B are
 * deliberately not alphabetical, so a container that sorts would fail. They read the order back
 * with walked, which goes through the dictionary's own iteration.
 */
#include "core/containers/OrderedDictionary.h"

#include <gtest/gtest.h>

namespace {

OrderedDictionary filledCAB() {
    OrderedDictionary dictionary;
    dictionary.setObject(1, QStringLiteral("C"));
    dictionary.setObject(2, QStringLiteral("A"));
    dictionary.setObject(3, QStringLiteral("B"));
    return dictionary;
}

QStringList walked(const OrderedDictionary& dictionary) {
    QStringList keys;
    for (const QString& key : dictionary)
        keys.append(key);
    return keys;
}

TEST(OrderedDictionaryTest, keepsTheOrderOfFirstAddition) {
    OrderedDictionary dictionary = filledCAB();
    // Setting a key that is already there replaces its value but not its place, so the count stays
    // 3.
    dictionary.setObject(20, QStringLiteral("A"));
    EXPECT_EQ(walked(dictionary), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(dictionary.objectForKey(QStringLiteral("A")).toInt(), 20);
    EXPECT_EQ(dictionary.count(), 3);

    // Inserting an existing key moves it: B leaves index 2 for index 0 and does not appear twice.
    dictionary.insertObject(30, QStringLiteral("B"), 0);
    EXPECT_EQ(walked(dictionary), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(dictionary.keyEnumerator(), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(dictionary.reverseKeyEnumerator(), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(dictionary.keyAtIndex(1), QStringLiteral("C"));
    EXPECT_EQ(dictionary.objectForKey(QStringLiteral("B")).toInt(), 30);
}

TEST(OrderedDictionaryTest, removesPairAndPlace) {
    OrderedDictionary dictionary = filledCAB();
    dictionary.removeObjectForKey(QStringLiteral("A"));
    // Removing an unknown key changes nothing and is no error.
    dictionary.removeObjectForKey(QStringLiteral("missing"));
    EXPECT_EQ(walked(dictionary), (QStringList{"C", "B"}));
    EXPECT_FALSE(dictionary.objectForKey(QStringLiteral("A")).isValid());
    // A removed key counts as new when it is set again, so A goes to the end instead of back
    // between C and B.
    dictionary.setObject(4, QStringLiteral("A"));
    EXPECT_EQ(walked(dictionary), (QStringList{"C", "B", "A"}));
}

TEST(OrderedDictionaryTest, outOfRangePositionsAreClampedOrEmpty) {
    OrderedDictionary dictionary = filledCAB();
    // Position 99 is clamped to the end and -5 to the start. That makes five keys, so index 5
    // below is the first one past the end.
    dictionary.insertObject(9, QStringLiteral("Z"), 99);
    dictionary.insertObject(8, QStringLiteral("Y"), -5);
    EXPECT_EQ(walked(dictionary), (QStringList{"Y", "C", "A", "B", "Z"}));
    EXPECT_TRUE(dictionary.keyAtIndex(5).isNull());
    EXPECT_TRUE(dictionary.keyAtIndex(-1).isNull());
    EXPECT_TRUE(OrderedDictionary().keyAtIndex(0).isNull());
}

TEST(OrderedDictionaryTest, copyIsIndependent) {
    const OrderedDictionary original = filledCAB();
    OrderedDictionary copy = original.copy();
    EXPECT_EQ(copy, original);
    copy.setObject(5, QStringLiteral("D"));
    EXPECT_EQ(original.count(), 3);
    EXPECT_EQ(copy.count(), 4);
}

TEST(OrderedDictionaryTest, describesItselfInOrderWithIndent) {
    OrderedDictionary dictionary;
    dictionary.setObject(QStringLiteral("text"), QStringLiteral("b"));
    dictionary.setObject(1234, QStringLiteral("a"));
    // The indent is four spaces per level. The pairs keep their order, b before a, and numbers are
    // written by the locale: 1234 stays plain in C and becomes "1.234" in German.
    EXPECT_EQ(dictionary.descriptionWithLocale(QLocale::c(), 0),
              QStringLiteral("{\n    b = text;\n    a = 1234;\n}\n"));
    EXPECT_EQ(dictionary.descriptionWithLocale(QLocale(QStringLiteral("de_DE")), 1),
              QStringLiteral("    {\n        b = text;\n        a = 1.234;\n    }\n"));
}

} // namespace
