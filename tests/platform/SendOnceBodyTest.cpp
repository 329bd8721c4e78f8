#include "platform/net/SendOnceBody.h"

#include <gtest/gtest.h>

namespace {

// What is left to read is told as it is, and a body once read from is never read again from its start.
TEST(SendOnceBodyTest, tellsWhatIsLeftAndRefusesToGoBackOnceRead) {
    SendOnceBody body(QByteArray(1000, 'x'));
    EXPECT_EQ(body.size(), 1000);
    EXPECT_EQ(body.bytesAvailable(), 1000);

    // Moving on before reading is harmless.
    EXPECT_TRUE(body.seek(100));
    EXPECT_EQ(body.bytesAvailable(), 900);
    EXPECT_TRUE(body.reset());
    EXPECT_FALSE(body.refusedRewind());

    EXPECT_EQ(body.read(300).size(), 300);
    EXPECT_EQ(body.bytesAvailable(), 700);
    EXPECT_FALSE(body.reset());
    EXPECT_TRUE(body.refusedRewind());
    EXPECT_EQ(body.pos(), 300);

    EXPECT_EQ(body.readAll().size(), 700);
    EXPECT_EQ(body.bytesAvailable(), 0);
    EXPECT_TRUE(body.atEnd());
}

} // namespace
