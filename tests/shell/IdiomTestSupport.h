#pragma once

#include "platform/Device.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Tests that run as a phone and as a tablet are named and printed by the idiom.
inline void PrintTo(Device::Idiom idiom, std::ostream* out) {
    *out << (idiom == Device::Idiom::Phone ? "Phone" : "Pad");
}

inline std::string idiomName(const ::testing::TestParamInfo<Device::Idiom>& info) {
    return info.param == Device::Idiom::Phone ? "Phone" : "Pad";
}

#define PELLORIN_IN_BOTH_IDIOMS(Fixture)                                                                     \
    INSTANTIATE_TEST_SUITE_P(BothIdioms, Fixture,                                                            \
                             ::testing::Values(Device::Idiom::Phone, Device::Idiom::Pad), idiomName)
