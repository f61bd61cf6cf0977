// GDI+ running for a whole test program, as the kit's application object provides
// it in the launcher: including this header registers a GoogleTest environment that
// starts GDI+ before the first test and shuts it down after the last.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

namespace zorv::testing_support {

class GdiplusSession : public ::testing::Environment {
public:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override {
        if (token_ != 0) Gdiplus::GdiplusShutdown(token_);
        token_ = 0;
    }

private:
    ULONG_PTR token_ = 0;
};

// GoogleTest takes ownership of the environment; the inline variable registers it once
// per program however many test files include this header.
inline ::testing::Environment* const gdiplusSession = ::testing::AddGlobalTestEnvironment(new GdiplusSession);

}  // namespace zorv::testing_support
