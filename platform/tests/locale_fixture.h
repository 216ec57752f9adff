// A parameterised fixture that runs each test under a given process locale
// ("C", "de_DE.UTF-8" ...) and restores the previous one afterwards. Tests of
// locale-free text use it to prove that a ',' decimal separator changes nothing.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

class ProcessLocaleTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const char* old = std::setlocale(LC_ALL, nullptr);
        m_saved = old ? old : "C";
        if (!std::setlocale(LC_ALL, GetParam())) GTEST_SKIP() << GetParam() << " not installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

#define KIV_LOCALES ::testing::Values("C", "de_DE.UTF-8")
