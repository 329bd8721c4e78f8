/*
 * Checks a fixed-size set of bits that is filled and cleared one at a time or from a list. Indices
 * outside the set and null lists are ignored rather than reported, so callers get no sign of a
 * wrong index.
 */
#include "core/containers/BitManager.h"

#include <gtest/gtest.h>

TEST(BitManagerTest, buttonVectorHasExactlyTheListedBits) {
    const quint32 buttons[] = {12, 4, 30};
    const BitManager set = BitManager::createButtonVector(buttons, 3);
    EXPECT_EQ(set.capacity(), 45u);
    // Walks all 45 positions, so a stray bit fails as surely as a missing one.
    for (quint32 bit = 0; bit < 45; ++bit)
        EXPECT_EQ(set.getBit(bit), bit == 4 || bit == 12 || bit == 30) << bit;
}

TEST(BitManagerTest, setsAndClearsSingleBitsAndLists) {
    BitManager set(45);
    EXPECT_FALSE(set.getBit(0));
    set.setBit(44);
    EXPECT_TRUE(set.getBit(44));
    const quint32 more[] = {1, 2, 3};
    set.setBit(more, 3);
    EXPECT_TRUE(set.getBit(1) && set.getBit(2) && set.getBit(3));
    const quint32 clear[] = {2, 44};
    set.resetBit(clear, 2);
    EXPECT_FALSE(set.getBit(2));
    EXPECT_FALSE(set.getBit(44));
    set.resetBit(1);
    EXPECT_FALSE(set.getBit(1));
    EXPECT_TRUE(set.getBit(3));
}

TEST(BitManagerTest, bitsOutsideTheSetAreIgnored) {
    BitManager set(45);
    // Valid indices run from 0 to 44, so 45 is the first one outside.
    set.setBit(45);
    set.setBit(1000);
    set.resetBit(45);
    EXPECT_FALSE(set.getBit(45));
    EXPECT_FALSE(set.getBit(1000));
    EXPECT_EQ(set.bitVectorRef().count(true), 0);
    set.setBit(nullptr, 3);
    const BitManager empty = BitManager::createButtonVector(nullptr, 5);
    EXPECT_EQ(empty.bitVectorRef().count(true), 0);
}

TEST(BitManagerTest, changingTheCapacityDoesNotResize) {
    BitManager set(45);
    // Only the reported number changes: bit 30 lies above the new capacity of 10 but still works,
    // because the storage keeps its 45 bits.
    set.setCapacity(10);
    EXPECT_EQ(set.capacity(), 10u);
    set.setBit(30);
    EXPECT_TRUE(set.getBit(30));
}
