#pragma once
// One QGuiApplication for a whole suite that paints the class chart, made before the first test
// and deleted after the last, as main() would.
#include <QGuiApplication>

#include <gtest/gtest.h>

class TGuiApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "regrese_tests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    void TearDown() override { delete QGuiApplication::instance(); }
};

[[maybe_unused]] inline ::testing::Environment* const GuiApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new TGuiApplicationEnvironment);
