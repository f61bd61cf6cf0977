// Names parameterised test cases after their `name` field, so a failing row of a
// table says which one it is.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace zorv::testing_support {

struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace zorv::testing_support
