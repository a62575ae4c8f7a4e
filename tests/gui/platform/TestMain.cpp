// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "Application.h"

#include <gtest/gtest.h>

// Runs the tests under one TApplication, built after GoogleTest has taken its own flags.
int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    application.Initialize();
    return RUN_ALL_TESTS();
}
