#pragma once

#include <QSize>
#include <gtest/gtest.h>
#include <string>

// The window sizes of tests run as a phone and as a tablet, with the size as the test's parameter.
struct WindowIdioms {
    static constexpr QSize kTablet{1024, 768};
    static constexpr QSize kPhone{390, 700};
    // The parameter's name in the test list.
    static std::string idiomName(const ::testing::TestParamInfo<QSize>& info) {
        return info.param.width() >= 768 ? std::string("Tablet") : std::string("Phone");
    }
};
