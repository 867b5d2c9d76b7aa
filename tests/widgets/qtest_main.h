#pragma once

#include "common/test_env.h"

#include <QApplication>
#include <QTest>

// QTEST_MAIN without a display: the platform must be chosen before the application exists.
#define PRAMO_QTEST_MAIN(TestClass)                                                                \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        testenv::prepareProcess();                                                                 \
        QApplication app(argc, argv);                                                              \
        TestClass tc;                                                                              \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
