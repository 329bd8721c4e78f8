#include "core/containers/BitManager.h"

#include <gtest/gtest.h>

TEST(BitManagerTest, buttonVectorHasExactlyTheListedBits) {
    const quint32 buttons[] = {12, 4, 30};
    const BitManager set = BitManager::createButtonVector(buttons, 3);
    EXPECT_EQ(set.capacity(), 45u);
    for (quint32 bit = 0; bit < 45; ++bit)
        EXPECT_EQ(set.getBit(bit), bit == 4 || bit == 12 || bit == 30) << bit;
}
